# Sourced by the package tests after `build`, `src` and `work` are set: builds the Debian
# package from the build tree with CPack into $work/out and sets `version` (the package's,
# from packaging/changelog) and `deb` (its path). Defines fail().
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(dpkg-parsechangelog -l "$src/packaging/changelog" -S Version)
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb="$work/out/orvalin_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"
