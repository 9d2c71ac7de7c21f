#!/usr/bin/python3
"""Summarises a benchmark's rounds. Each round is one input line of NAME=VALUE fields that
contains round=I; every round measured all contenders and the anchor one after the other.
   paired.py [--values] [--strip SUFFIX] ANCHOR CONTENDER...  < rounds
Prints, per contender, the median of its per-round ratios to the anchor with their minimum and
maximum:  ratio_CONTENDER_vs_ANCHOR=M min=A max=B rounds=N  (SUFFIX taken off both names)
With --values, first the median of every field named (anchor and contenders) over the rounds."""
import statistics
import sys


def main():
    args = sys.argv[1:]
    values = args and args[0] == "--values"
    if values:
        args = args[1:]
    strip = ""
    if args and args[0] == "--strip":
        strip, args = args[1], args[2:]
    anchor, contenders = args[0], args[1:]

    def label(name):
        return name[: -len(strip)] if strip and name.endswith(strip) else name

    rounds = []
    for line in sys.stdin:
        fields = dict(f.split("=", 1) for f in line.split() if "=" in f)
        if "round" in fields:
            rounds.append({k: float(v) for k, v in fields.items()})
    if not rounds:
        raise SystemExit("paired.py: no rounds")
    if values:
        for name in [anchor] + contenders:
            print("%s=%.6g" % (name, statistics.median(r[name] for r in rounds)))
    for name in contenders:
        ratios = [r[name] / r[anchor] for r in rounds]
        print("ratio_%s_vs_%s=%.2f min=%.2f max=%.2f rounds=%d"
              % (label(name), label(anchor), statistics.median(ratios), min(ratios), max(ratios), len(ratios)))


if __name__ == "__main__":
    main()
