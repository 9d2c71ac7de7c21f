#!/usr/bin/env bash
# Resident memory of the program at its login window and at its main window (after a real
# login typed into the window), all on a real X server (Xvfb), beside three Qt windows started
# the same way: a bare one; one with the login window's Chinese texts, a password field and a
# push button; one with the main window's Chinese texts (menus, captions, status line) and
# three push buttons of the large buttons' size, both in the program's fonts (the fair anchors:
# the pages of the Chinese font are part of any window that shows these texts).
# RUNS rounds (default 5); every round measures each window once and gives its own ratios; the
# median of the per-round ratios is printed with the lowest and highest.
# Resident memory counts every library page the process touched, though other programs map
# the same pages; so the main window and the bare window also report their proportional set
# (Pss: each shared page divided among the processes mapping it) and their private memory
# (pages no other process maps), medians over the rounds. All are measured beside a second
# bare window that stays open throughout, as a desktop has other Qt programs.
# Then the main window's status-line and banner timers run for 24 hours in accelerated form
# and the growth of resident memory is printed.
#   bench/memory.sh [RUNS]
# The last line is the main window against the Qt window with its texts and three buttons:
#   ratio_main_vs_main_text=M min=A max=B rounds=N
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
"$root/scripts/setup"
# Its own build without tests, unless BUILD_DIR names one (whose test setting is kept).
build=${BUILD_DIR:-$root/build-bench}
options=(-DORVALIN_BENCH=ON)
[ -n "${BUILD_DIR:-}" ] || options+=(-DORVALIN_TESTS=OFF)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$build" --target orvalin orvalin-keytool halvengine orvalin_artwork_files \
    bare-qt-window soak-main-window >/dev/null
source "$root/bench/xvfb.sh"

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

start_xvfb
pids+=("$XVFB_PID")

wait_window() { /usr/bin/python3 "$root/bench/window_timer.py" --wait "$1" 20; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
pss_kib() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
private_kib() { awk '/^Private_(Clean|Dirty):/ {sum += $2} END {print sum}' "/proc/$1/smaps_rollup"; }
# " NAME=RSS NAME_pss=PSS NAME_private=PRIVATE" of process $1, in KiB (no line end).
usage() { printf ' %s=%s %s_pss=%s %s_private=%s' "$2" "$(rss_kib "$1")" "$2" "$(pss_kib "$1")" "$2" "$(private_kib "$1")"; }
# Starts a Qt yardstick window (bare-qt-window ARGS), waits for TITLE, prints its usage as NAME.
anchor() {
    local name=$1 title=$2 pid
    shift 2
    "$build/bench/bare-qt-window" "$@" 2>/dev/null &
    pid=$!
    wait_window "$title"
    sleep 1
    usage $pid "$name"
    kill $pid
    wait $pid 2>/dev/null || true
}
program() {
    local pid window
    "$build/bin/orvalin" --app-dir "$work/home/app" 2>/dev/null &
    pid=$!
    wait_window "登录Orvalin"
    sleep 1
    usage $pid login
    window=$(xdotool search --name "登录Orvalin" | head -1)
    xdotool windowfocus --sync "$window"
    xdotool type --delay 5 "$password"
    xdotool key Return
    wait_window "Orvalin"
    sleep 2
    usage $pid main
    kill $pid
    wait $pid 2>/dev/null || true
}

"$build/bench/bare-qt-window" neighbour 2>/dev/null &
pids+=($!)
wait_window neighbour

for round in $(seq "$runs"); do
    parts=(
        "anchor bare bare-qt-window"
        "anchor login_text login-qt-window --login"
        "anchor main_text main-qt-window --main"
        "program"
    )
    line="round=$round"
    if ((round % 2)); then
        for ((i = 0; i < ${#parts[@]}; ++i)); do line+=$(${parts[i]}); done
    else
        for ((i = ${#parts[@]} - 1; i >= 0; --i)); do line+=$(${parts[i]}); done
    fi
    echo "$line" | tee -a "$work/rounds"
done

"$build/bench/soak-main-window" "$work/home/app" 24 2>/dev/null
paired="/usr/bin/python3 $root/bench/paired.py"
$paired --values bare_pss main_pss <"$work/rounds" | grep -v '^ratio' | sed 's/=/_kib=/'
$paired --values bare_private main_private <"$work/rounds" | grep -v '^ratio' | sed 's/=/_kib=/'
$paired --values bare login_text main_text login main <"$work/rounds" | sed '/^ratio/!s/=/_kib=/'
$paired login_text login <"$work/rounds"
$paired main_text main <"$work/rounds"
