#!/usr/bin/env bash
# Resident memory of the program at its login window and at its main window (after a real
# login typed into the window), beside a bare Qt window, all on a real X server (Xvfb).
# Resident memory counts every library page the process touched, though other programs map
# the same pages; so the main window and the bare window also report their proportional set
# (Pss: each shared page divided among the processes mapping it) and their private memory
# (pages no other process maps). Both are measured beside a second bare window that stays
# open throughout, as a desktop has other Qt programs: the pages any Qt window needs are then
# shared, and private memory is what the measured program costs on top of them.
# Medians of RUNS runs (default 5). Then the main window's status-line and banner timers run
# for 24 hours in accelerated form and the growth of resident memory is printed.
# The last line is ratio_vs_bare=R (main window / bare).
#   bench/memory.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
"$root/scripts/setup"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIN_TESTS=OFF \
    -DORVALIN_BENCH=ON >/dev/null
cmake --build "$build" --target orvalin orvalin-keytool halvengine orvalin_artwork_files \
    bare-qt-window soak-main-window >/dev/null

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
password=benchpw
BUILD_DIR=$build "$root/scripts/make-demo-home" "$work/home" "$password" >/dev/null
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
/usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/home/servers/web" \
    >/dev/null 2>&1 &
pids+=($!)
sed -i "s/^web=.*/web=127.0.0.1:$port/" "$work/home/app/orvalin.ini"

display_number=$((90 + RANDOM % 100))
Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display_number"
sleep 1

wait_window() { /usr/bin/python3 "$root/bench/window_timer.py" --wait "$1" 20; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
pss_kib() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
private_kib() { awk '/^Private_(Clean|Dirty):/ {sum += $2} END {print sum}' "/proc/$1/smaps_rollup"; }
# Appends the resident, proportional and private memory of process $1 to files named $2.*.
record() {
    rss_kib "$1" >>"$work/$2"
    pss_kib "$1" >>"$work/$2.pss"
    private_kib "$1" >>"$work/$2.private"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

"$build/bench/bare-qt-window" neighbour 2>/dev/null &
pids+=($!)
wait_window neighbour

: >"$work/bare" >"$work/bare.pss" >"$work/bare.private" >"$work/login"
: >"$work/main" >"$work/main.pss" >"$work/main.private"
for _ in $(seq "$runs"); do
    "$build/bench/bare-qt-window" 2>/dev/null &
    pid=$!
    wait_window bare-qt-window
    sleep 1
    record $pid bare
    kill $pid; wait $pid 2>/dev/null || true

    "$build/bin/orvalin" --app-dir "$work/home/app" 2>/dev/null &
    pid=$!
    wait_window "登录Orvalin"
    sleep 1
    rss_kib $pid >>"$work/login"
    window=$(xdotool search --name "登录Orvalin" | head -1)
    xdotool windowfocus --sync "$window"
    xdotool type --delay 5 "$password"
    xdotool key Return
    wait_window "Orvalin"
    sleep 2
    record $pid main
    kill $pid; wait $pid 2>/dev/null || true
done

soak=$("$build/bench/soak-main-window" "$work/home/app" 24 2>/dev/null)
bare=$(median <"$work/bare") login=$(median <"$work/login") main=$(median <"$work/main")
echo "$soak"
echo "bare_qt_window_kib=$bare"
echo "login_window_kib=$login"
echo "main_window_kib=$main"
echo "bare_qt_window_pss_kib=$(median <"$work/bare.pss")"
echo "bare_qt_window_private_kib=$(median <"$work/bare.private")"
echo "main_window_pss_kib=$(median <"$work/main.pss")"
echo "main_window_private_kib=$(median <"$work/main.private")"
/usr/bin/python3 -c "print('ratio_vs_bare=%.2f' % ($main / $bare))"
