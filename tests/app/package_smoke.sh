#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from the build tree, unpacked into a
# scratch root with dpkg -x, and the unpacked program started on a fresh application folder.
#   package_smoke.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$src/tests/app/package_build.sh"

# Dependencies: the libraries found by dpkg-shlibdeps, and the font the windows expect.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-wine libqt6widgets6 libcurl4 libxcb1; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6 (>=" || fail "library versions not computed"

root="$work/root"
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/orvalin.desktop"
grep -q '^Name\[zh_CN\]=' "$root/usr/share/applications/orvalin.desktop" || fail "no Chinese name"
/usr/bin/python3 - "$root/usr/share/icons/hicolor" <<'PY'
import os, struct, sys
sizes = sorted(int(d.split("x")[0]) for d in os.listdir(sys.argv[1]))
assert {16, 32, 48, 256} <= set(sizes), sizes
for n in sizes:
    data = open(os.path.join(sys.argv[1], "%dx%d" % (n, n), "apps", "orvalin.png"), "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", data[16:24]) == (n, n), n
PY
for f in Main.skn imgs/ad.gif imgs/state_safe.jpg; do
    [ -s "$root/var/lib/orvalin/$f" ] || fail "the application folder lacks $f"
done
# The settings live under /etc, the one configuration file; the data folder has none.
[ ! -e "$root/var/lib/orvalin/orvalin.ini" ] || fail "a settings file in the application folder"
cmp "$src/packaging/orvalin.ini" "$root/etc/orvalin/orvalin.ini" || fail "no /etc/orvalin/orvalin.ini"
[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)" = /etc/orvalin/orvalin.ini ] ||
    fail "the conffiles are not exactly /etc/orvalin/orvalin.ini"

# A fresh application folder: the installed program explains the first step and exits.
run() { QT_QPA_PLATFORM=offscreen timeout 60 "$root/usr/bin/orvalin" "$@"; }
app="$work/app" usb="$work/usb"
mkdir -p "$app" "$usb"
run --app-dir "$app" --screenshot "$work/first.png" 2>"$work/first.err" ||
    fail "first run ended with $?: $(cat "$work/first.err")"
grep -q "has no key files" "$work/first.err" || fail "no first-run message: $(cat "$work/first.err")"
grep -q "orvalin-keytool init --app-dir $app" "$work/first.err" || fail "no keytool command"
[ -s "$work/first.png" ] || fail "the first-run message was not on the screen"
[ -z "$(ls -A "$app")" ] || fail "the first run wrote into the application folder"

# With a removable drive present, the message names it as the key drive and puts it in the command.
mkdir -p "$work/named" "$work/stick"
printf '[drives]\nG=%s,removable\n' "$work/stick" >"$work/named/orvalin.ini"
run --app-dir "$work/named" --screenshot "$work/named.png" 2>"$work/named.err" || fail "named run: $?"
grep -q -- "--drive-root $work/stick" "$work/named.err" || fail "key drive not in the command"
grep -q "mounted at $work/stick (G:)" "$work/named.err" || fail "key drive not named"

# Without --app-dir the installed program uses the system folder.
if [ ! -e /var/lib/orvalin/mavo/encrypt/userkey.mv ]; then
    run --screenshot "$work/system.png" 2>"$work/system.err" || true
    grep -q "application folder /var/lib/orvalin has no key files" "$work/system.err" ||
        fail "the installed program does not use /var/lib/orvalin: $(cat "$work/system.err")"
fi
"$root/usr/bin/orvalin-keytool" --help | grep -q "/var/lib/orvalin" || fail "keytool help"
"$root/usr/bin/orvalin" --help | grep -q "/etc/orvalin/orvalin.ini" || fail "orvalin help lacks the settings file"

# With the key files the installed tool writes, the same folder opens the login window.
"$root/usr/bin/orvalin-keytool" init --app-dir "$app" --drive-root "$usb" --password 'pw 家长' >/dev/null
cp -r "$root/var/lib/orvalin/." "$app/"
run --app-dir "$app" --screenshot "$work/login.png" 2>"$work/login.err" || fail "login run: $?"
! grep -q "has no key files" "$work/login.err" || fail "first-run message with key files present"
/usr/bin/python3 - "$work/login.png" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
width, height = struct.unpack(">II", data[16:24])
# The login window is 312 x 96 (with a margin where the screen is grabbed).
assert width >= 312 and height >= 96, (width, height)
PY
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes"
