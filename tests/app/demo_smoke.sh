#!/usr/bin/env bash
# The program as a user starts it: a demo home laid out by the demo's own script, the key
# files the installer tool wrote, and the program started on it until its first window shows.
#   demo_smoke.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
password='家长pw1'

BUILD_DIR=$build "$src/scripts/make-demo-home" "$home" "$password" >/dev/null
"$build/bin/orvalin-keytool" check --app-dir "$home/app" --drive-root "$home/usb" --password "$password"
if "$build/bin/orvalin-keytool" check --app-dir "$home/app" --drive-root "$home/usb" --password wrong; then
    echo "a wrong password passed the check" >&2
    exit 1
fi

QT_QPA_PLATFORM=offscreen timeout 60 "$build/bin/orvalin" --app-dir "$home/app" --screenshot "$home/first.png"
/usr/bin/python3 - "$home/first.png" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height = struct.unpack(">II", data[16:24])
# The first window is the 312 x 96 login window (with a margin where the screen is grabbed).
assert width >= 312 and height >= 96, (width, height)
print("first window: %dx%d" % (width, height))
PY
