#!/usr/bin/env bash
# The Debian package as Debian's own tools judge it: lintian with the default profile reports
# no error and no warning, the AppStream metadata validates, every manual page renders and
# names every option its program's --help lists. Then dpkg itself, on a throwaway database
# and root, upgrades from the 2.0.74 layout (settings in the application folder) and must
# carry an edited settings file to /etc once, and drop an unedited one.
#   package_debian.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$src/tests/app/package_build.sh"

# Every tag at warning level or above fails (packaging/lintian-overrides gives the reasons
# for the few that cannot be mended).
lintian --profile debian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.txt")"
! grep -q '^[EW]:' "$work/lintian.txt" || fail "lintian: $(cat "$work/lintian.txt")"

root="$work/root"
dpkg -x "$deb" "$root"

# AppStream: valid without warnings, launching the packaged desktop entry, its screenshots
# among those kept in the repository. The screenshot addresses are not fetched (--no-net).
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] || fail "expected one metainfo file: ${metainfo[*]}"
appstreamcli validate --no-net --pedantic "${metainfo[0]}" >"$work/appstream.txt" 2>&1 ||
    fail "appstreamcli: $(cat "$work/appstream.txt")"
! grep -qE '^(E|W):' "$work/appstream.txt" || fail "appstreamcli warns: $(cat "$work/appstream.txt")"
desktop_id=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")
[ -f "$root/usr/share/applications/$desktop_id" ] || fail "launchable $desktop_id is not packaged"
grep -q "<release version=\"${version%-*}\"" "${metainfo[0]}" || fail "the release is not ${version%-*}"
shots=$(sed -n 's:.*<image>.*/\([^/]*\)</image>.*:\1:p' "${metainfo[0]}")
[ -n "$shots" ] || fail "no screenshots"
for shot in $shots; do
    [ -f "$src/docs/screenshots/$shot" ] || fail "screenshot $shot is not in docs/screenshots"
done

# Manual pages: man renders each without a complaint, and each names every option of its
# program's own --help.
export LC_ALL=C.UTF-8 MANWIDTH=100
for program in orvalin orvalin-keytool mxbutton-render; do
    page="$root/usr/share/man/man1/$program.1.gz"
    [ -f "$page" ] || fail "no manual page for $program"
    man --warnings -l "$page" >"$work/$program.txt" 2>"$work/man.err"
    [ ! -s "$work/man.err" ] || fail "man $program: $(cat "$work/man.err")"
    grep -q "^NAME" "$work/$program.txt" || fail "man $program rendered nothing"
    for section in OPTIONS "EXIT STATUS"; do
        grep -q "^$section" "$work/$program.txt" || fail "man $program lacks $section"
    done
    QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --help >"$work/help.txt"
    options=$(grep -oE -- '--[a-z][a-z-]+' "$work/help.txt" | sort -u)
    [ -n "$options" ] || fail "$program --help lists no options"
    for option in $options; do
        grep -qe "$option" "$work/$program.txt" || fail "man $program lacks $option"
    done
done
for program in orvalin orvalin-keytool; do
    grep -q "^KEY DRIVE" "$work/$program.txt" || fail "man $program lacks the key drive"
    grep -q "^FILES" "$work/$program.txt" || fail "man $program lacks FILES"
done
grep -q "/etc/orvalin/orvalin.ini" "$work/orvalin.txt" || fail "man orvalin lacks the settings file"
# Every key the program reads from its settings file is described.
keys=$(grep -oE 'read[A-Za-z]*\(ini, "[a-z_/]+"' "$src/src/platform/Config.cpp" | sed 's:.*["/]\([a-z_]*\)"$:\1:')
[ -n "$keys" ] || fail "no settings keys found in Config.cpp"
for key in $keys; do
    grep -q "$key=" "$work/orvalin.txt" || fail "man orvalin lacks the setting $key="
done

# Upgrades, with dpkg on a database and root of its own; the maintainer scripts run without
# chroot and take every path under $DPKG_ROOT, so nothing outside the scratch root is touched.
old="$work/old"
mkdir -p "$old/DEBIAN" "$old/var/lib/orvalin"
printf '[hosts]\n;web=www.orvalin.cn\n' >"$old/var/lib/orvalin/orvalin.ini"
cat >"$old/DEBIAN/control" <<EOF
Package: orvalin
Version: 2.0.74
Architecture: $(dpkg --print-architecture)
Maintainer: Orvalin maintainers <support@orvalin.cn>
Description: the package layout of 2.0.74
EOF
echo /var/lib/orvalin/orvalin.ini >"$old/DEBIAN/conffiles"
dpkg-deb --root-owner-group -b "$old" "$work/old.deb" >/dev/null

# A fresh dpkg root; `dp` runs dpkg on it.
new_root() {
    target="$work/$1"
    mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
    touch "$target/var/lib/dpkg/status"
}
dp() {
    dpkg --root="$target" --force-script-chrootless --force-depends --log=/dev/null "$@" \
        >>"$work/dpkg.log" 2>&1 || fail "dpkg $*: $(tail -20 "$work/dpkg.log")"
}
conffiles() { dpkg-query --root="$target" -W -f='${Conffiles}\n' orvalin; }

# An edited settings file moves to /etc; the packaged one is kept beside it for comparison.
new_root edited
dp -i "$work/old.deb"
printf '[drives]\nE=/media/usb,removable\n' >>"$target/var/lib/orvalin/orvalin.ini"
cp "$target/var/lib/orvalin/orvalin.ini" "$work/edited.ini"
dp -i "$deb"
cmp "$work/edited.ini" "$target/etc/orvalin/orvalin.ini" || fail "the edited settings were lost"
cmp "$src/packaging/orvalin.ini" "$target/etc/orvalin/orvalin.ini.dpkg-new" ||
    fail "the packaged settings are not kept as orvalin.ini.dpkg-new"
[ ! -e "$target/var/lib/orvalin/orvalin.ini" ] || fail "the old settings file was left behind"
conffiles | grep -q "^ /etc/orvalin/orvalin.ini " || fail "/etc/orvalin/orvalin.ini is no conffile"
# Once: installing the package again leaves the moved file as it is.
printf '; checked\n' >>"$target/etc/orvalin/orvalin.ini"
cp "$target/etc/orvalin/orvalin.ini" "$work/edited.ini"
dp -i "$deb"
cmp "$work/edited.ini" "$target/etc/orvalin/orvalin.ini" || fail "a reinstall changed the settings"
[ -s "$target/var/lib/orvalin/Main.skn" ] || fail "the skin is missing after the upgrade"
# Purging removes the settings and the application folder.
dp --purge orvalin
[ ! -e "$target/etc/orvalin" ] && [ ! -e "$target/var/lib/orvalin" ] || fail "purge left files"

# An unedited settings file is replaced by the packaged one and leaves nothing behind.
new_root unedited
dp -i "$work/old.deb"
dp -i "$deb"
cmp "$src/packaging/orvalin.ini" "$target/etc/orvalin/orvalin.ini" || fail "no packaged settings"
leftovers=$(find "$target/etc" "$target/var/lib/orvalin" -name '*.dpkg-*' -o -name orvalin.ini -path '*/var/*')
[ -z "$leftovers" ] || fail "left behind: $leftovers"

# A first install: the application folder is the administrators' when the group exists.
new_root fresh
dp -i "$deb"
cmp "$src/packaging/orvalin.ini" "$target/etc/orvalin/orvalin.ini" || fail "fresh install: no settings"
if getent group sudo >/dev/null; then
    [ "$(stat -c %G:%a "$target/var/lib/orvalin")" = sudo:2775 ] || fail "folder not the group's"
fi
echo "package $(basename "$deb"): lintian clean, metainfo valid, manual pages render, upgrades keep settings"
