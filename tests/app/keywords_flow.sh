#!/usr/bin/env bash
# Keywords and history on the demo's layout: the demo home with its mail server (STARTTLS with
# the demo's certificate) on a free loopback port, the program on a real X server, driven over
# the accessibility bus from the login through the keyword and history windows.
#   keywords_flow.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/setup installs it)"
        exit 0
    fi
done
home=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
password='家长pw1'
BUILD_DIR=$build "$src/scripts/make-demo-home" "$home" "$password" >/dev/null

/usr/bin/python3 "$src/tests/support/smtp_server.py" --user parent --password demo \
    --cert "$home/mail/cert.pem" --key "$home/mail/key.pem" --log "$home/logs/mail.jsonl" \
    >"$home/logs/mail-port" 2>"$home/logs/mail-server.log" &
pids+=($!)
port=""
for _ in $(seq 100); do
    port=$(head -1 "$home/logs/mail-port" 2>/dev/null || true)
    [ -n "$port" ] && break
    sleep 0.2
done
[ -n "$port" ] || { echo "the mail server did not start" >&2; exit 1; }
sed -i "s/^port=.*/port=$port/" "$home/app/orvalin.ini"

display_number=$((200 + RANDOM % 300))
Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display_number"
unset QT_QPA_PLATFORM
sleep 1
export APP_DIR="$home/app" BUILD="$build" SRC="$src" PASSWORD="$password" MAIL_LOG="$home/logs/mail.jsonl"
dbus-run-session -- bash -c '
    set -euo pipefail
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    bus=$!
    sleep 1
    "$BUILD/bin/orvalin" --app-dir "$APP_DIR" >/dev/null 2>&1 &
    program=$!
    status=0
    timeout 120 /usr/bin/python3 "$SRC/tests/app/keywords_drive.py" "$PASSWORD" "$APP_DIR" "$MAIL_LOG" || status=$?
    kill "$program" "$bus" 2>/dev/null || true
    exit $status
' 2> >(grep -v "dbus-daemon\|SpiRegistry" >&2)
