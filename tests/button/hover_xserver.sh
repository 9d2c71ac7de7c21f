#!/usr/bin/env bash
# The main window's first large button on a real X server: it turns hot under the pointer
# (its pixels change) and a click opens the protection window.
#   hover_xserver.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/setup installs it)"
        exit 0
    fi
done
home=$(mktemp -d)
xvfb_pid= program=
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$home"' EXIT
password=hover1
BUILD_DIR=$build "$src/scripts/make-demo-home" "$home/demo" "$password" >/dev/null

display_number=$((200 + RANDOM % 300))
Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display_number"
unset QT_QPA_PLATFORM
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

"$build/bin/orvalin" --app-dir "$home/demo/app" >"$home/log" 2>&1 &
program=$!

# Waits for a visible window whose title is exactly $1 and prints its id.
window() {
    for _ in $(seq 150); do
        if id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: no window \"$1\"" >&2
    cat "$home/log" >&2
    return 1
}

# A checksum of the screen's pixels in a rectangle: x y width height.
pixels() {
    python3 - "$@" <<'PY'
import ctypes, ctypes.util, sys, zlib
x, y, w, h = map(int, sys.argv[1:5])
X = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
X.XOpenDisplay.restype = ctypes.c_void_p
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X.XGetImage.restype = ctypes.c_void_p
X.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
X.XGetPixel.restype = ctypes.c_ulong
d = X.XOpenDisplay(None)
image = X.XGetImage(d, X.XDefaultRootWindow(d), x, y, w, h, 0xFFFFFFFF, 2)
data = b"".join(X.XGetPixel(image, i, j).to_bytes(4, "little") for j in range(h) for i in range(w))
print(zlib.crc32(data))
PY
}

login=$(window "登录Orvalin")
xdotool windowactivate --sync "$login" 2>/dev/null || xdotool windowfocus --sync "$login"
xdotool type --delay 50 "$password"
xdotool key Return
main=$(window "Orvalin")
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"
# Inside the first button whatever the menu bar's height: it spans x 20..156 and from
# y 73 + menu bar for 145 pixels of the window's client area.
region=($((X + 30)) $((Y + 110)) 110 90)
xdotool mousemove "$((X + 300))" "$((Y + 260))"
sleep 0.5
before=$(pixels "${region[@]}")
xdotool mousemove "$((X + 88))" "$((Y + 150))"
sleep 0.5
hot=$(pixels "${region[@]}")
if [ "$before" = "$hot" ]; then
    echo "FAIL: the first button did not change under the pointer"
    exit 1
fi
xdotool click 1
window "不良信息防护" >/dev/null
echo "hot under the pointer, click opened the protection window"
