#!/usr/bin/python3
"""A raw SMTP peer on 127.0.0.1 that misbehaves on purpose, one connection at a time.

Prints the port it listens on as its first line. Speaks plain SMTP without STARTTLS: offers
AUTH PLAIN, accepts every login, sender and recipient, and takes the message. Every line
it receives is appended to --log (so a test can see whether a password went over the wire).

  --answer-after-data SECONDS   answer the message's final dot only after this long (250 then)
  --never-answer-data           never answer the final dot; keep the connection open
"""
import argparse
import os
import socket
import sys
import threading
import time


def serve(conn, args):
    reader = conn.makefile("rb")

    def send(line):
        conn.sendall(line.encode() + b"\r\n")

    def log(line):
        with open(args.log, "ab") as f:
            f.write(line + b"\n")

    send("220 peer.test ESMTP")
    in_data = False
    while True:
        line = reader.readline()
        if not line:
            return
        line = line.rstrip(b"\r\n")
        log(line)
        if in_data:
            if line == b".":
                in_data = False
                if args.never_answer_data:
                    time.sleep(3600)
                    return
                time.sleep(args.answer_after_data)
                send("250 accepted")
            continue
        verb = line.split(b" ", 1)[0].upper()
        if verb in (b"EHLO", b"HELO"):
            send("250-peer.test")
            send("250 AUTH PLAIN")
        elif verb == b"AUTH":
            if len(line.split(b" ")) < 3:  # no initial response: the credentials come next
                send("334 ")
                log(reader.readline().rstrip(b"\r\n"))
            send("235 ok")
        elif verb in (b"MAIL", b"RCPT", b"RSET", b"NOOP"):
            send("250 ok")
        elif verb == b"DATA":
            in_data = True
            send("354 go ahead")
        elif verb == b"QUIT":
            send("221 bye")
            return
        else:
            send("502 not here")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--answer-after-data", type=float, default=0.0)
    parser.add_argument("--never-answer-data", action="store_true")
    args = parser.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    parent = os.getppid()

    def watch_parent():
        while os.getppid() == parent:
            time.sleep(0.5)
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, args), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
