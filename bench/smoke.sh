#!/usr/bin/env bash
# Runs each benchmark program that needs no display or server once, briefly, so that a benchmark
# that no longer runs is noticed with the tests. The figures mean nothing at this length; the
# scripts beside this one measure for real.
#   bench/smoke.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

smoke() {
  local program=$1
  shift
  if ! "$@" "$build/bench/$program" --benchmark_min_time=0.01 >"$scratch/$program.out" 2>&1 ||
    grep -q 'ERROR OCCURRED' "$scratch/$program.out"; then
    cat "$scratch/$program.out"
    echo "bench/smoke.sh: $program failed" >&2
    exit 1
  fi
  echo "$program: ran"
}

smoke bench_layout_solver
smoke bench_view_layout
smoke bench_text_hit_test
smoke bench_link_label
smoke bench_layer_animation
smoke bench_slide_transition
smoke bench_unpack_link_validation
smoke bench_ui_redraw
mkdir "$scratch/unpacked"
smoke bench_unpack env ZR_BENCH_ARCHIVE="$build/tools/velmopixo.zip" ZR_BENCH_DESTINATION="$scratch/unpacked"
