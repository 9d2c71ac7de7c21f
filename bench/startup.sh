#!/usr/bin/env bash
# Time from starting the program to its login window on a real X server (Xvfb), with the web
# host up, refusing connections, and black-holed (connections never answered), beside two Qt
# windows started the same way: a bare one, and one with the login window's Chinese texts, a
# password field and a push button in the program's fonts (the fair anchor: drawing Chinese
# text is most of a small window's start). RUNS rounds (default 7); every round starts each of
# the five once, in the opposite order every other round, and gives its own ratios; the median
# of the per-round ratios is printed with the lowest and highest.
#   bench/startup.sh [RUNS]
# The last line is the program with the web host up against the text window:
#   ratio_up_vs_text=M min=A max=B rounds=N
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
"$root/scripts/setup"
# Its own build without tests, unless BUILD_DIR names one (whose test setting is kept).
build=${BUILD_DIR:-$root/build-bench}
options=(-DORVALIN_BENCH=ON)
[ -n "${BUILD_DIR:-}" ] || options+=(-DORVALIN_TESTS=OFF)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$build" --target orvalin orvalin-keytool halvengine orvalin_artwork_files \
    bare-qt-window >/dev/null
source "$root/bench/xvfb.sh"

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

BUILD_DIR=$build "$root/scripts/make-demo-home" "$work/home" benchpw >/dev/null
free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# Web host up: the demo's web tree.
up_port=$(free_port)
/usr/bin/python3 -m http.server "$up_port" --bind 127.0.0.1 --directory "$work/home/servers/web" \
    >/dev/null 2>&1 &
pids+=($!)
refused_port=$(free_port)
# Black hole: accepts nothing and answers nothing; once its one-slot queue is full, further
# connection attempts are left hanging.
hole_port=$(free_port)
/usr/bin/python3 - "$hole_port" <<'PY' &
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(0)
fill = [socket.create_connection(("127.0.0.1", int(sys.argv[1]))) for _ in range(2)]
time.sleep(3600)
PY
pids+=($!)
sleep 0.5

start_xvfb
pids+=("$XVFB_PID")

timer="/usr/bin/python3 $root/bench/window_timer.py 1"
ini="$work/home/app/orvalin.ini"
one() {
    case $1 in
    bare) $timer "bare-qt-window" "$build/bench/bare-qt-window" ;;
    text) $timer "login-qt-window" "$build/bench/bare-qt-window" --login ;;
    *)
        local port
        case $1 in up) port=$up_port ;; refused) port=$refused_port ;; blackholed) port=$hole_port ;; esac
        sed -i "s/^web=.*/web=127.0.0.1:$port/" "$ini"
        $timer "登录Orvalin" "$build/bin/orvalin" --app-dir "$work/home/app"
        ;;
    esac
}
order=(bare text up refused blackholed)
for round in $(seq "$runs"); do
    line="round=$round"
    if ((round % 2)); then names=("${order[@]}"); else names=(blackholed refused up text bare); fi
    for name in "${names[@]}"; do line+=" $name=$(one "$name")"; done
    echo "$line" | tee -a "$work/rounds"
done

paired="/usr/bin/python3 $root/bench/paired.py"
$paired --values bare text up refused blackholed <"$work/rounds" |
    sed -E 's/^(bare|text|up|refused|blackholed)=/\1_s=/'
$paired text blackholed refused <"$work/rounds"
$paired text up <"$work/rounds"
