#!/usr/bin/env bash
# Cost of a hover of the main window's large styled button (134 x 146, with its picture: the
# look changes, the button redraws and is painted into an image) beside Qt's push button of
# the same size with an icon (QPushButton::render), in ROUNDS alternating rounds (default 15)
# of 1000 of each; every round gives its own ratios, and the median with the lowest and
# highest is printed, in wall time and in the thread's CPU time.
# Two hovers: cached, the two looks alternating as a mouse going in and out does, which the
# button's redraw cache serves after the first of each; and uncached, a property write before
# every redraw (as the first hover after any change), which draws the button in full.
# Also the time from a mouse move onto the button to the repainted button (per transition,
# target under 1 ms) and how many redraws moving within the button costs (target 0).
# The last line is the uncached redraw against the push button in CPU time, the figure that
# matters (wall time on a shared machine mostly measures who else ran meanwhile):
#   ratio_uncached_cpu_vs_qpushbutton_cpu=M min=A max=B rounds=N
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
rounds=${ROUNDS:-15}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIN_BENCH=ON >/dev/null
cmake --build "$build" --target bench_redraw >/dev/null

out=$(mktemp)
trap 'rm -f "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
"$build/bench/bench_redraw" --benchmark_filter='BM_MouseMoveToRepaint' \
    --benchmark_repetitions=5 --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1
python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
move = [r for r in runs if r.get("aggregate_name") == "median"][0]
print(f"mouse_move_to_repaint_us={move['real_time'] / 2:.1f}")
print(f"paints_per_transition={move['paints_per_transition']:.2f}")
print(f"redraws_moving_within={int(move['redraws_moving_within'])}")
PY

"$build/bench/bench_redraw" --rounds="$rounds" 2>/dev/null >"$out"
grep -v '^round=' "$out"
paired="/usr/bin/python3 $root/bench/paired.py"
$paired --values --strip _us qpushbutton_us cached_us uncached_us <"$out"
$paired --values --strip _us qpushbutton_cpu_us cached_cpu_us uncached_cpu_us <"$out"
