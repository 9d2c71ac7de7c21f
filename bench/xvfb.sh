# Sourced by the benchmarks that need an X server. start_xvfb starts Xvfb on a display that
# is free: the server picks the first display number without a lock file, takes the lock and
# reports the number (-displayfd), so benchmarks running side by side never share or steal a
# display. Sets DISPLAY and leaves the server's process id in XVFB_PID.
start_xvfb() {
    local report
    report=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$report" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 200); do
        [ -s "$report" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$report" ]; then
        rm -f "$report"
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$report")"
    rm -f "$report"
}
