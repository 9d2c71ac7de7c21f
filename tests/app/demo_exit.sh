#!/usr/bin/env bash
# scripts/demo as a user runs it on a desktop: closed normally, it exits 0 and leaves no filter
# engine running, neither the one it started nor one the program started anew (switching
# monitoring on starts the engine detached).
#   demo_exit.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/setup installs it)"
        exit 0
    fi
done
work=$(mktemp -d)
xvfb_pid= demo= engine=
# The processes whose program is the demo home's engine.
engine_pids() {
    local exe p
    for exe in /proc/[0-9]*/exe; do
        [ -n "$engine" ] && [ "$(readlink "$exe" 2>/dev/null)" = "$engine" ] || continue
        p=${exe#/proc/}
        echo "${p%/exe}"
    done
}
cleanup() {
    [ -n "$demo" ] && kill "$demo" 2>/dev/null
    for p in $(engine_pids); do kill "$p" 2>/dev/null; done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    cat "$work/demo.log" >&2 || true
    exit 1
}

display_number=$((200 + RANDOM % 300))
Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display_number"
unset QT_QPA_PLATFORM
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

BUILD_DIR=$build "$src/scripts/demo" --home "$work/home" >"$work/demo.log" 2>&1 &
demo=$!

login=
for _ in $(seq 300); do
    login=$(xdotool search --onlyvisible --name "^登录Orvalin\$" 2>/dev/null | head -n1) || true
    [ -n "$login" ] && break
    kill -0 "$demo" 2>/dev/null || fail "the demo ended before its window showed"
    sleep 0.1
done
[ -n "$login" ] || fail "no login window"
engine=$(realpath "$work/home/app/halvengine.exe")
[ -n "$(engine_pids)" ] || fail "the demo started no engine"

# As switching monitoring on does: another engine, detached, no child of the demo.
setsid "$engine" </dev/null >/dev/null 2>&1 &
for _ in $(seq 50); do [ "$(engine_pids | wc -l)" -ge 2 ] && break; sleep 0.1; done
[ "$(engine_pids | wc -l)" -ge 2 ] || fail "the second engine did not start"

# The window's close button: the window manager's request to close it.
/usr/bin/python3 - "$login" <<'PY'
import sys
from Xlib import X, display, protocol
d = display.Display()
window = d.create_resource_object("window", int(sys.argv[1]))
protocols = d.intern_atom("WM_PROTOCOLS")
delete = d.intern_atom("WM_DELETE_WINDOW")
event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                     data=(32, [delete, X.CurrentTime, 0, 0, 0]))
window.send_event(event, event_mask=X.NoEventMask)
d.flush()
PY

status=0
for _ in $(seq 300); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo" 2>/dev/null && fail "the demo did not end after its window was closed"
wait "$demo" || status=$?
demo=
[ "$status" -eq 0 ] || fail "the demo exited with $status after a normal close"
for _ in $(seq 30); do [ -z "$(engine_pids)" ] && break; sleep 0.1; done
[ -z "$(engine_pids)" ] || fail "engines still running after the demo: $(engine_pids | xargs)"
echo "closed normally: exit 0, no engine left"
