#!/usr/bin/env bash
# The program driven through the accessibility bus (AT-SPI) on a real X server, as a screen
# reader would: log in, open the protection window by the large button's name.
#   atspi_smoke.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/setup installs it)"
        exit 0
    fi
done
home=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$home"' EXIT
password='家长pw1'
BUILD_DIR=$build "$src/scripts/make-demo-home" "$home" "$password" >/dev/null

display_number=$((200 + RANDOM % 300))
Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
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
    timeout 60 /usr/bin/python3 "$SRC/tests/app/atspi_drive.py" "$PASSWORD" || status=$?
    kill "$program" "$bus" 2>/dev/null || true
    exit $status
' 2> >(grep -v "dbus-daemon\|SpiRegistry" >&2)
