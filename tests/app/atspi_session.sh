# Shared by the end-to-end tests that drive the program over the accessibility bus (AT-SPI) on
# a real X server, as a screen reader would. Sourced after `build=$1 src=$2`: skips the test
# when a tool is missing, lays out a demo home in $home with the password $password, and
# offers drive_program. Processes started by the test go into pids; they end with it.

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

# Starts the program on a fresh Xvfb display in a D-Bus session of its own with the
# accessibility bus, and runs the driver beside it; the driver's exit status is the test's.
#   drive_program SECONDS DRIVER.py ARGS...
drive_program() {
    local limit=$1
    shift
    local display_number=$((200 + RANDOM % 300))
    Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=":$display_number"
    unset QT_QPA_PLATFORM
    sleep 1
    export APP_DIR="$home/app" BUILD="$build" LIMIT="$limit"
    dbus-run-session -- bash -c '
        set -euo pipefail
        export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
        /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        bus=$!
        sleep 1
        "$BUILD/bin/orvalin" --app-dir "$APP_DIR" >/dev/null 2>&1 &
        program=$!
        status=0
        timeout "$LIMIT" /usr/bin/python3 "$@" || status=$?
        kill "$program" "$bus" 2>/dev/null || true
        exit $status
    ' drive "$@" 2> >(grep -v "dbus-daemon\|SpiRegistry" >&2)
}
