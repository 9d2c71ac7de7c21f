#!/usr/bin/env bash
# The build's layering rule, proven on a probe project: a core library that keeps to Qt Core
# builds, and one whose code uses a widget fails to build, at the link of its own objects.
#   layering_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d "$build/layering.XXXXXX")
trap 'rm -rf "$work"' EXIT

probe() { # probe KIND -> builds the probe into $work/KIND, output in $work/KIND.log
    cmake -S "$source/tests/build/layering_probe" -B "$work/$1" -G Ninja \
        -DORVALIN_SOURCE_DIR="$source" -DPROBE="$1" >"$work/$1.log" 2>&1 &&
        cmake --build "$work/$1" >>"$work/$1.log" 2>&1
}

if ! probe clean; then
    cat "$work/clean.log"
    echo "FAIL: a core library that keeps to Qt Core did not build"
    exit 1
fi
if probe widget; then
    echo "FAIL: a core library that constructs a QWidget built without complaint"
    exit 1
fi
if ! grep -q "probe_core_link_alone" "$work/widget.log" ||
    ! grep -q "undefined reference to .QWidget::" "$work/widget.log"; then
    cat "$work/widget.log"
    echo "FAIL: the widget probe failed, but not at the core library's own link"
    exit 1
fi
echo "layering check: clean core builds; widget use in a core library fails to link"
