#!/bin/bash
# Download benchmark: the same bodies from one local HTTPS server (nginx, started here with a
# certificate made on the spot) through the installer's engine (bench_engine_download: DownLoader
# with its progress notifications, writing each block to the download folder) and through
# `curl -o` to the same disk, side by side. ZR_BENCH_THROUGH=session measures NSURLSession alone
# (bench_download) instead. Prints both throughputs, the peak
# resident memory of our process for each body size, and a last line `ratio=<ours/curl>` for the
# largest body (median of the rounds).
#
#   bench/download_bench.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 3)
#
# Bodies are sparse files of 64 MiB and 1 GiB (ZR_BENCH_SIZES overrides, e.g. "64M 256M 1G").
# curl is given the same authorities as ours (the system's bundle and the server's); with
# ZR_BENCH_CURL_TEST_CA_ONLY=1 only the server's.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
rounds=${2:-3}
sizes=${ZR_BENCH_SIZES:-"64M 1G"}
case "${ZR_BENCH_THROUGH:-engine}" in
    engine) program="$build_dir/bench/bench_engine_download" ;;
    session) program="$build_dir/bench/bench_download" ;;
    *) echo "download_bench: ZR_BENCH_THROUGH is engine or session" >&2; exit 1 ;;
esac
[ -x "$program" ] || { echo "download_bench: $program is missing; build the target $(basename "$program")" >&2; exit 1; }
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || { echo "download_bench: nginx is not installed (scripts/deps)" >&2; exit 1; }
nginx_program=$(command -v nginx || echo /usr/sbin/nginx)

work=$(mktemp -d "${TMPDIR:-/tmp}/zr-download-bench-XXXXXX")
nginx_pid=""
cleanup() {
    [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

python3 "$source_dir/tools/package-server/package_server.py" --make-cert "$work/cert"
mkdir -p "$work/www" "$work/temp" "$work/out"
for size in $sizes; do truncate -s "$size" "$work/www/body-$size.bin"; done
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# Workers run as the current user (as root nginx would switch to an unprivileged one that cannot
# read this folder).
user_line=""
[ "$(id -u)" = 0 ] && user_line="user root;"
cat > "$work/nginx.conf" <<CONF
$user_line
worker_processes 1;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx.error.log warn;
events { worker_connections 64; }
http {
    access_log off;
    client_body_temp_path $work/temp/body;
    proxy_temp_path $work/temp/proxy;
    fastcgi_temp_path $work/temp/fastcgi;
    uwsgi_temp_path $work/temp/uwsgi;
    scgi_temp_path $work/temp/scgi;
    types { application/zip zip; }
    default_type application/octet-stream;
    server {
        listen 127.0.0.1:$port ssl;
        ssl_certificate $work/cert/server.pem;
        ssl_certificate_key $work/cert/server.key;
        root $work/www;
    }
}
CONF
"$nginx_program" -p "$work" -c "$work/nginx.conf" -e "$work/nginx.error.log" &
nginx_pid=$!
base="https://127.0.0.1:$port"
for _ in $(seq 100); do
    curl -fsS --cacert "$work/cert/ca.pem" -o /dev/null "$base/body-$(echo $sizes | cut -d' ' -f1).bin" 2>/dev/null && break
    sleep 0.1
done

ours() {  # url -> "bytes_per_second peak_rss_MiB"
    ZR_BENCH_URL="$1" ZR_BENCH_CA="$work/cert/ca.pem" ZR_BENCH_OUTPUT="$work/out/ours.bin" \
        ZR_BENCH_BUNDLE="$build_dir/VelmoInstaller.app" XDG_DATA_HOME="$work/out/data" \
        "$program" --benchmark_out="$work/out/result.json" --benchmark_out_format=json >/dev/null 2>&1
    python3 -c 'import json, sys
run = json.load(open(sys.argv[1]))["benchmarks"][0]
if run.get("error_occurred"): sys.exit("bench_download: " + run.get("error_message", "failed"))
print(run["bytes_per_second"], run["peak_rss_MiB"])' "$work/out/result.json"
    rm -rf "$work/out/ours.bin" "$work/out/data" "$work/out/result.json"
}
# curl trusts what ours trusts with the additional authority: the system's bundle and it (loading
# the bundle is some 30 ms of each transfer).
curl_trust="$work/cert/ca.pem"
if [ -r /etc/ssl/certs/ca-certificates.crt ] && [ -z "${ZR_BENCH_CURL_TEST_CA_ONLY:-}" ]; then
    cat /etc/ssl/certs/ca-certificates.crt "$work/cert/ca.pem" > "$work/cert/trusted.pem"
    curl_trust="$work/cert/trusted.pem"
fi
theirs() {  # url -> bytes_per_second
    curl -sS --cacert "$curl_trust" -o "$work/out/curl.bin" -w '%{speed_download}\n' "$1"
    rm -f "$work/out/curl.bin"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }

printf "%-6s %14s %14s %10s %14s\n" body "ours MiB/s" "curl MiB/s" ratio "peak RSS MiB"
ratio=""
for size in $sizes; do
    url="$base/body-$size.bin"
    ours_speeds=() curl_speeds=() peak=0
    for _ in $(seq "$rounds"); do
        read -r speed rss < <(ours "$url")
        ours_speeds+=("$speed")
        peak=$(awk -v a="$peak" -v b="$rss" 'BEGIN { print (b > a) ? b : a }')
        curl_speeds+=("$(theirs "$url")")
    done
    ours_median=$(printf "%s\n" "${ours_speeds[@]}" | median)
    curl_median=$(printf "%s\n" "${curl_speeds[@]}" | median)
    ratio=$(awk -v a="$ours_median" -v b="$curl_median" 'BEGIN { printf "%.3f", a / b }')
    printf "%-6s %14s %14s %10s %14.1f\n" "$size" "$(mib "$ours_median")" "$(mib "$curl_median")" "$ratio" "$peak"
done
echo "ratio=$ratio"
