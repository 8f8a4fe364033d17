#!/usr/bin/env bash
# Runs the UI benchmarks and prints their figures: the redraw of the gallery's window against
# direct cairo and pango (ratio, target ≤ 1.3), the CPU of an idle window over 10 s (target
# < 1 %; the gallery's and the installer's welcome screen), a frame of the installer's slide
# transition (target ≤ 4 ms at 1x) and start to first frame against a bare SDL + cairo program
# (ratio, target ≤ 2 for the gallery and ≤ 1.5 for the installer); the accessibility bridge on
# against off, on a private session and accessibility bus (first frame ratio ≤ 1.1, idle CPU
# no higher).
# The last three need a display: without one the script runs itself again under xvfb-run.
#   bench/ui_bench.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [ -z "${DISPLAY:-}" ] && [ -z "${UI_BENCH_UNDER_XVFB:-}" ]; then
  exec env UI_BENCH_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

ninja -C "$build" bench_ui_redraw bench_ui_idle bench_ui_startup bench_installer_idle bench_slide_transition \
  bench_accessibility_bridge >/dev/null

echo "== full redraw of the 900 × 600 gallery window"
"$build/bench/bench_ui_redraw" --benchmark_min_time=2
echo "== idle window, 10 s"
"$build/bench/bench_ui_idle"
echo "== the installer's welcome screen idle, 10 s"
"$build/bench/bench_installer_idle"
echo "== a frame of the progress screen's slide transition"
"$build/bench/bench_slide_transition"
echo "== start to first frame"
"$build/bench/bench_ui_startup"
echo "== the accessibility bridge on and off"
# The launcher without a display publishes the accessibility bus on the session bus only.
dbus-run-session -- bash -c 'env -u DISPLAY /usr/libexec/at-spi-bus-launcher --launch-immediately & launcher=$!
  sleep 1; "$0"; status=$?; kill $launcher; exit $status' "$build/bench/bench_accessibility_bridge"
