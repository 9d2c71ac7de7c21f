#!/usr/bin/env bash
# Time from starting the program to its login window on a real X server (Xvfb), with the web
# host up, refusing connections, and black-holed (connections never answered), beside a bare
# Qt window started the same way. Medians of RUNS runs (default 7).
#   bench/startup.sh [RUNS]
# The last line is blackholed_s=T.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
"$root/scripts/setup"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIN_TESTS=OFF \
    -DORVALIN_BENCH=ON >/dev/null
cmake --build "$build" --target orvalin orvalin-keytool halvengine orvalin_artwork_files \
    bare-qt-window >/dev/null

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

display_number=$((90 + RANDOM % 100))
Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display_number"
sleep 1

timer="/usr/bin/python3 $root/bench/window_timer.py $runs"
ini="$work/home/app/orvalin.ini"
measure_with_web() {
    sed -i "s/^web=.*/web=127.0.0.1:$1/" "$ini"
    $timer "登录Orvalin" "$build/bin/orvalin" --app-dir "$work/home/app"
}
bare=$($timer "bare-qt-window" "$build/bench/bare-qt-window")
up=$(measure_with_web "$up_port")
refused=$(measure_with_web "$refused_port")
blackholed=$(measure_with_web "$hole_port")
echo "bare_qt_window_s=$bare"
echo "web_up_s=$up"
echo "web_refused_s=$refused"
/usr/bin/python3 -c "print('ratio_up_vs_bare=%.2f' % ($up / $bare))"
echo "blackholed_s=$blackholed"
