#!/usr/bin/env bash
# Download throughput of the downloader against curl, both fetching the same 64 MiB file
# from a loopback server in the same run. Median of REPEATS runs each (default 9); the runs
# alternate, so a busy machine weighs on every contender alike.
# Last two lines: listener_ratio_vs_curl=R (the update window's own downloader, the window
# shown and taking every progress report) and ratio_vs_curl=R (no listener).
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
# One timed download in MODE; a failed one ends the benchmark.
timed() {
    local out
    out=$(no_proxy='*' "$bench" "$url" "$work/dl.out" "$1" 1 2>"$work/err") ||
        { echo "downloader ($1) failed: $(cat "$work/err")" >&2; exit 1; }
    sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<<"$out"
}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: >"$work/curl.t"
: >"$work/none.t"
: >"$work/listener.t"
for _ in $(seq "$repeats"); do
    curl -s --noproxy '*' -o "$work/curl.out" -w '%{time_total}\n' "$url" >>"$work/curl.t"
    timed none >>"$work/none.t"
    timed window >>"$work/listener.t"
done
cmp -s "$work/curl.out" "$work/root/big.bin" || { echo "curl copy differs" >&2; exit 1; }
cmp -s "$work/dl.out" "$work/root/big.bin" || { echo "downloader copy differs" >&2; exit 1; }

rate() { awk -v s="$1" -v m="$size_mib" 'BEGIN{printf "%.1f", m/s}'; }
curl_rate=$(rate "$(median <"$work/curl.t")")
none_rate=$(rate "$(median <"$work/none.t")")
listener_rate=$(rate "$(median <"$work/listener.t")")

echo "file: ${size_mib} MiB over loopback, median of $repeats runs each"
echo "curl -o:                        ${curl_rate} MiB/s"
echo "downloader, no listener:        ${none_rate} MiB/s"
echo "downloader in the update window: ${listener_rate} MiB/s"
awk -v a="$listener_rate" -v c="$curl_rate" 'BEGIN{printf "listener_ratio_vs_curl=%.2f\n", a/c}'
awk -v a="$none_rate" -v c="$curl_rate" 'BEGIN{printf "ratio_vs_curl=%.2f\n", a/c}'
