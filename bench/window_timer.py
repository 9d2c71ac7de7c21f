#!/usr/bin/python3
"""Times how long a program takes from its start to a mapped top-level window with a given
title on the X display in $DISPLAY, over several runs; prints the median in seconds.
   window_timer.py RUNS TITLE PROGRAM [ARG...]
   window_timer.py --wait TITLE SECONDS     waits for such a window (exit 1 if none shows)"""
import statistics
import subprocess
import sys
import time

from Xlib import X, display


def mapped_titles(d):
    net_name = d.intern_atom("_NET_WM_NAME")
    utf8 = d.intern_atom("UTF8_STRING")
    for w in d.screen().root.query_tree().children:
        try:
            if w.get_attributes().map_state != X.IsViewable:
                continue
            prop = w.get_full_property(net_name, utf8)
            if prop is not None:
                yield prop.value.decode("utf-8", "replace")
        except Exception:  # a window that went away meanwhile
            continue


def one_run(title, argv, limit_s=30.0):
    d = display.Display()
    start = time.monotonic()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while time.monotonic() - start < limit_s:
            if title in mapped_titles(d):
                return time.monotonic() - start
            time.sleep(0.002)
        raise SystemExit("no window titled %r within %.0f s" % (title, limit_s))
    finally:
        child.terminate()
        child.wait()
        d.close()


def wait_for(title, limit_s):
    d = display.Display()
    start = time.monotonic()
    while time.monotonic() - start < limit_s:
        if title in mapped_titles(d):
            return True
        time.sleep(0.01)
    return False


def main():
    if sys.argv[1] == "--wait":
        sys.exit(0 if wait_for(sys.argv[2], float(sys.argv[3])) else 1)
    runs, title, argv = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    times = [one_run(title, argv) for _ in range(runs)]
    print("%.4f" % statistics.median(times))


if __name__ == "__main__":
    main()
