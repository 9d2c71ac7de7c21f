#!/usr/bin/python3
"""Appends records to an interception history file the way a filter program would.

  history_writer.py FILE TAG --mode reopen|held [--interval-ms N] [--no-lock]

Every N ms (5 by default) appends the record "TAG <n>" followed by CR LF, n counting from 1:
  reopen   opens the file for appending, appends one record, closes it again
  held     opens the file for appending once and appends every record through that handle
Each append is made under an exclusive flock() on the file, unless --no-lock. Prints "ready"
once the first record is in, and on SIGTERM the number of records written, then exits.
"""
import argparse
import fcntl
import os
import signal
import sys
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("tag")
    parser.add_argument("--mode", choices=["reopen", "held"], required=True)
    parser.add_argument("--interval-ms", type=float, default=5.0)
    parser.add_argument("--no-lock", action="store_true")
    args = parser.parse_args()

    stop = False

    def on_term(signum, frame):
        nonlocal stop
        stop = True

    signal.signal(signal.SIGTERM, on_term)
    flags = os.O_WRONLY | os.O_APPEND | os.O_CREAT
    held = os.open(args.file, flags, 0o644) if args.mode == "held" else None
    written = 0
    parent = os.getppid()
    while not stop and os.getppid() == parent:
        fd = held if held is not None else os.open(args.file, flags, 0o644)
        record = f"{args.tag} {written + 1}\r\n".encode()
        if not args.no_lock:
            fcntl.flock(fd, fcntl.LOCK_EX)
        os.write(fd, record)
        if not args.no_lock:
            fcntl.flock(fd, fcntl.LOCK_UN)
        if held is None:
            os.close(fd)
        written += 1
        if written == 1:
            print("ready", flush=True)
        time.sleep(args.interval_ms / 1000.0)
    print(written, flush=True)


if __name__ == "__main__":
    sys.exit(main())
