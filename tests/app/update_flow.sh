#!/usr/bin/env bash
# The whole update on the demo's layout: the demo home with its product hosts served on free
# loopback ports, the program on a real X server, driven over the accessibility bus from the
# login through a full update run and back to the main window.
#   update_flow.sh BUILD_DIR SOURCE_DIR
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

# One server per host, each on a port the system picks, named in the program's configuration.
for name in web update download; do
    /usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$home/servers/$name" \
        >"$home/logs/$name.log" 2>&1 &
    pids+=($!)
done
for i in 0 1 2; do
    name=$(echo web update download | cut -d' ' -f$((i + 1)))
    port=""
    for _ in $(seq 50); do
        port=$(grep -o 'port [0-9]*' "$home/logs/$name.log" | head -1 | cut -d' ' -f2 || true)
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || { echo "the $name host did not start" >&2; exit 1; }
    sed -i "s/^$name=.*/$name=127.0.0.1:$port/" "$home/app/orvalin.ini"
done

display_number=$((200 + RANDOM % 300))
Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display_number"
unset QT_QPA_PLATFORM
sleep 1
export APP_DIR="$home/app" BUILD="$build" SRC="$src" PASSWORD="$password"
dbus-run-session -- bash -c '
    set -euo pipefail
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    bus=$!
    sleep 1
    "$BUILD/bin/orvalin" --app-dir "$APP_DIR" >/dev/null 2>&1 &
    program=$!
    status=0
    timeout 120 /usr/bin/python3 "$SRC/tests/app/update_drive.py" "$PASSWORD" "$APP_DIR" || status=$?
    kill "$program" "$bus" 2>/dev/null || true
    exit $status
' 2> >(grep -v "dbus-daemon\|SpiRegistry" >&2)
