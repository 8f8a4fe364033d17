#!/bin/bash
# Whole-install benchmark: a package of about 400 MB (the demo product plus resources, half of
# them incompressible) served by nginx over loopback HTTPS, installed by `VelmoInstaller --headless`
# from its start to its "安装成功" line (download, then unpacking into an applications folder),
# against `curl -o` of the same package followed by `bsdtar -xf` of it. Prints the median time of
# each and a last line `ratio=<theirs/ours>` (above 1: the installer is faster than the pair).
#
#   bench/install_bench.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 3)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
rounds=${2:-3}
installer="$build_dir/VelmoInstaller.app/Contents/MacOS/VelmoInstaller"
[ -x "$installer" ] || { echo "install_bench: $installer is missing; build the target VelmoInstaller" >&2; exit 1; }
for tool in curl bsdtar; do
    command -v "$tool" >/dev/null || { echo "install_bench: $tool is not installed (scripts/deps)" >&2; exit 1; }
done
nginx_program=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx_program" ] || { echo "install_bench: nginx is not installed (scripts/deps)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zr-install-bench-XXXXXX")
nginx_pid=""
cleanup() {
    [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The product: the demo bundle with 375 MB of random bytes and 100 MB of text in 19 files.
product="$work/product/Velmo Pixo.app"
mkdir -p "$work/product"
cp -a "$build_dir/tools/Velmo Pixo.app" "$product"
mkdir -p "$product/Contents/Resources"
python3 - "$product/Contents/Resources" <<'PY'
import os, random, sys
folder = sys.argv[1]
words = b"install package window layer progress label button sheet alert record server ".split()
rng = random.Random(7)
text = b" ".join(rng.choice(words) for _ in range(400_000)) + b"\n"
for i in range(15):
    with open(os.path.join(folder, f"noise-{i}.bin"), "wb") as f:
        f.write(rng.randbytes(25 * 1024 * 1024))
for i in range(4):
    with open(os.path.join(folder, f"text-{i}.txt"), "wb") as f:
        while f.tell() < 25 * 1024 * 1024:
            f.write(text)
PY
mkdir -p "$work/www/package"
python3 "$source_dir/tools/package/make_package.py" --app "$product" --out "$work/www/package/velmopixo.zip"
package_mb=$(du -m "$work/www/package/velmopixo.zip" | cut -f1)

python3 "$source_dir/tools/package-server/package_server.py" --make-cert "$work/cert"
mkdir -p "$work/temp"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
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
url="$base/package/velmopixo.zip"
for _ in $(seq 100); do
    curl -fsS --cacert "$work/cert/ca.pem" -o /dev/null "$url" 2>/dev/null && break
    sleep 0.1
done

now() { date +%s.%N; }

ours() {  # -> "seconds to 安装成功, seconds of it to 下载成功" from the installer's start
    rm -rf "$work/run"
    mkdir -p "$work/run/apps" "$work/run/data" "$work/run/home" "$work/run/config"
    local start marks
    start=$(now)
    # The lines are read as they come; the installer is ended at "安装成功" (before it starts the
    # product).
    marks=$(HOME="$work/run/home" XDG_DATA_HOME="$work/run/data" XDG_CONFIG_HOME="$work/run/config" \
        DISPLAY= WAYLAND_DISPLAY= "$installer" --headless --package-server "$base" \
        --applications-dir "$work/run/apps" --ca-file "$work/cert/ca.pem" 2>/dev/null |
        while IFS= read -r line; do
            if [ "$line" = "下载成功" ]; then echo "downloaded $(now)"; fi
            if [ "$line" = "安装成功" ]; then echo "installed $(now)"; break; fi
        done || true)
    grep -q installed <<<"$marks" || { echo "install_bench: the installer did not install the package" >&2; exit 1; }
    [ -x "$work/run/apps/Velmo Pixo.app/Contents/MacOS/VelmoPixo" ] || { echo "install_bench: nothing installed" >&2; exit 1; }
    awk -v a="$start" '{ t[$1] = $2 } END { printf "%.3f %.3f\n", t["installed"] - a, t["downloaded"] - a }' <<<"$marks"
}
theirs() {  # -> seconds for curl -o, then bsdtar -xf
    rm -rf "$work/run"
    mkdir -p "$work/run/apps"
    local start end
    start=$(now)
    curl -sS --cacert "$work/cert/ca.pem" -o "$work/run/velmopixo.zip" "$url"
    bsdtar -xf "$work/run/velmopixo.zip" -C "$work/run/apps"
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ours_times=() download_times=() their_times=()
for _ in $(seq "$rounds"); do
    read -r total downloaded < <(ours)
    ours_times+=("$total")
    download_times+=("$downloaded")
    their_times+=("$(theirs)")
done
ours_median=$(printf "%s\n" "${ours_times[@]}" | median)
download_median=$(printf "%s\n" "${download_times[@]}" | median)
their_median=$(printf "%s\n" "${their_times[@]}" | median)
printf "package %d MB: installer %s s (downloaded after %s s), curl -o + bsdtar -xf %s s\n" \
    "$package_mb" "$ours_median" "$download_median" "$their_median"
echo "ratio=$(awk -v a="$their_median" -v b="$ours_median" 'BEGIN { printf "%.3f", a / b }')"
