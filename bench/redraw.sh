#!/usr/bin/env bash
# Cost of a hover of the main window's large styled button (134 x 146, with its picture: the
# look changes, the button redraws and is painted into an image) beside Qt's push button of
# the same size with an icon (QPushButton::render). Median of REPEATS repetitions (default 15).
# Also the time from a mouse move onto the button to the repainted button (per transition,
# target under 1 ms) and how many redraws moving within the button costs (target 0).
# Last line: ratio_vs_qpushbutton=R (mxbutton / QPushButton).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
repeats=${REPEATS:-15}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIN_BENCH=ON >/dev/null
cmake --build "$build" --target bench_redraw >/dev/null

out=$(mktemp)
trap 'rm -f "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/bench_redraw" \
    --benchmark_filter='BM_(MxButtonHoverRender|QPushButtonRender|MouseMoveToRepaint)' \
    --benchmark_repetitions="$repeats" --benchmark_enable_random_interleaving=true \
    --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1

python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r["real_time"] for r in runs
          if r.get("aggregate_name") == "median"}
move = [r for r in runs if r["run_name"] == "BM_MouseMoveToRepaint"
        and r.get("aggregate_name") == "median"][0]
print(f"mouse_move_to_repaint_us={move['real_time'] / 2:.1f}")
print(f"paints_per_transition={move['paints_per_transition']:.2f}")
print(f"redraws_moving_within={int(move['redraws_moving_within'])}")
mx = median["BM_MxButtonHoverRender"]
qt = median["BM_QPushButtonRender"]
print(f"mxbutton_hover_us={mx:.2f}")
print(f"qpushbutton_render_us={qt:.2f}")
print(f"ratio_vs_qpushbutton={mx / qt:.2f}")
PY
