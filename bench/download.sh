#!/usr/bin/env bash
# Download throughput of the downloader against curl, both fetching the same 64 MiB file from
# a loopback server, in REPEATS rounds (default 9). Every round runs curl, the downloader alone
# and the update window's own downloader (the window shown and taking every progress report)
# once each, in the opposite order every other round, and gives its own ratios; the median of
# the per-round ratios is printed with the lowest and highest.
# The same work and durability for all: each writes a new file (the previous copy is removed
# first, untimed), and each is timed until its copy is synced: the downloader syncs its file
# before it returns, and curl's time is its transfer time plus the sync of its file and folder
# afterwards. Neither time includes starting a process or loading libcurl.
# The rounds run twice: on disk (next to the benchmark's files), where the downloader's write-back
# during the transfer makes its sync short and curl's sync writes the whole file; then in memory
# (/dev/shm), where a sync costs nothing and only the transfer and the writing are compared.
# Last line: the update window's downloader against curl in memory, the figure that matters:
#   ratio_window_vs_curl_in_memory=M min=A max=B rounds=N
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
repeats=${REPEATS:-9}
size_mib=${SIZE_MIB:-64}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIN_BENCH=ON >/dev/null
cmake --build "$build" --target bench_download >/dev/null

work=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work" "$memory"
}
trap cleanup EXIT

mkdir -p "$work/root" "$work/out"
memory=$(mktemp -d /dev/shm/orvalin-download.XXXXXX)
head -c $((size_mib * 1024 * 1024)) /dev/urandom >"$work/root/big.bin"
/usr/bin/python3 "$root/tests/support/http_server.py" --root "$work/root" >"$work/port" &
server_pid=$!
for _ in $(seq 100); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
port=$(head -n1 "$work/port")
url="http://127.0.0.1:$port/big.bin"

bench="$build/bench/bench_download"
# Seconds of one download by MODE (curl, none, window) into a new file in folder $2; a failure
# ends the benchmark.
timed() {
    local out="$2/$1.bin" t
    rm -f "$out"
    if [ "$1" = curl ]; then
        t=$(curl -s --noproxy '*' -o "$out" -w '%{time_total}\n' "$url")
        /usr/bin/python3 - "$out" "$t" <<'PY'
import os, sys, time
start = time.monotonic()
fd = os.open(sys.argv[1], os.O_RDONLY); os.fsync(fd); os.close(fd)
fd = os.open(os.path.dirname(sys.argv[1]), os.O_RDONLY); os.fsync(fd); os.close(fd)
print("%.6f" % (float(sys.argv[2]) + time.monotonic() - start))
PY
    else
        t=$(no_proxy='*' "$bench" "$url" "$out" "$1" 1 2>"$work/err") ||
            { echo "downloader ($1) failed: $(cat "$work/err")" >&2; exit 1; }
        sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<<"$t"
    fi
    cmp -s "$out" "$work/root/big.bin" || { echo "the copy of $1 differs" >&2; exit 1; }
}
rate() { awk -v s="$1" -v m="$size_mib" 'BEGIN{printf "%.2f", m/s}'; }

# Rounds of all three into folder $1, one line each.
rounds() {
    for round in $(seq "$repeats"); do
        if ((round % 2)); then modes=(curl none window); else modes=(window none curl); fi
        line="round=$round"
        for mode in "${modes[@]}"; do line+=" $mode=$(rate "$(timed "$mode" "$1")")"; done
        echo "$line"
        rm -f "$1"/*.bin
    done
}

paired="/usr/bin/python3 $root/bench/paired.py"
echo "file: ${size_mib} MiB over loopback, $repeats rounds; MiB/s, medians"
echo "on disk:"
rounds "$work/out" | tee "$work/disk"
$paired --values curl none window <"$work/disk" | sed -e '/^ratio/!s/=/_mib_s_on_disk=/' \
    -e '/^ratio/s/_vs_curl=/_vs_curl_on_disk=/'
echo "in memory:"
rounds "$memory" | tee "$work/memory"
$paired --values curl none window <"$work/memory" | sed -e '/^ratio/!s/=/_mib_s_in_memory=/' \
    -e '/^ratio/s/_vs_curl=/_vs_curl_in_memory=/'
