#!/usr/bin/env bash
# Download throughput of the downloader against curl, both fetching the same 64 MiB file
# from a loopback server in the same run. Best of REPEATS runs each (default 9).
# Last line: ratio_vs_curl=R (DLFile without listeners / curl).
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
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/root"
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
seconds() { sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<<"$1"; }
min() { awk -v a="$1" -v b="$2" 'BEGIN{print (b == "" || a < b) ? a : b}'; }

# The runs alternate, so a busy machine weighs on every contender alike.
best_curl= best_none= best_listener=
for _ in $(seq "$repeats"); do
    t=$(curl -s --noproxy '*' -o "$work/curl.out" -w '%{time_total}' "$url")
    best_curl=$(min "$t" "$best_curl")
    out=$(no_proxy='*' "$bench" "$url" "$work/dl.out" none 1 2>/dev/null)
    best_none=$(min "$(seconds "$out")" "$best_none")
    out=$(no_proxy='*' "$bench" "$url" "$work/dl.out" listener 1 2>/dev/null)
    best_listener=$(min "$(seconds "$out")" "$best_listener")
done
cmp -s "$work/curl.out" "$work/root/big.bin" || { echo "curl copy differs" >&2; exit 1; }
cmp -s "$work/dl.out" "$work/root/big.bin" || { echo "DLFile copy differs" >&2; exit 1; }

# Where the time goes: the same download without yielding to the event loop.
nopump=$(no_proxy='*' "$bench" "$url" "$work/dl.out" nopump "$repeats" 2>/dev/null)

rate() { awk -v s="$1" -v m="$size_mib" 'BEGIN{printf "%.1f", m/s}'; }
curl_rate=$(rate "$best_curl")
none_rate=$(rate "$best_none")
listener_rate=$(rate "$best_listener")
nopump_rate=$(rate "$(seconds "$nopump")")

echo "file: ${size_mib} MiB over loopback, best of $repeats runs each"
echo "curl -o:                    ${curl_rate} MiB/s"
echo "DLFile, no listener:        ${none_rate} MiB/s"
echo "DLFile, progress listener:  ${listener_rate} MiB/s"
echo "DLFile, no event-loop yield (diagnostic): ${nopump_rate} MiB/s"
awk -v a="$listener_rate" -v c="$curl_rate" 'BEGIN{printf "listener_ratio_vs_curl=%.2f\n", a/c}'
awk -v a="$none_rate" -v c="$curl_rate" 'BEGIN{printf "ratio_vs_curl=%.2f\n", a/c}'
