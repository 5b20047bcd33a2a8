#!/usr/bin/env bash
# Builds the benchmarks in Release, runs every one of them and prints one table: what, target,
# measured, pass or short (scripts/bench_table.py). Exit status 1 when a row is short or missing.
#   scripts/bench.sh            every benchmark
#   scripts/bench.sh nav feed   only bench_nav and bench_feed (the table marks the rest missing)
# The rendering and start-up benchmarks need a display: without DISPLAY they run under one
# Xvfb server. Figures are of a shared machine: run it when the machine is quiet.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

build=build-release
jobs=${BENCH_JOBS:-6}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARGOHAUL_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for src in bench/*_bench.cpp; do names+=("$(basename "$src" _bench.cpp)"); done
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export CARGOHAUL_CONTENT_DIR=${CARGOHAUL_CONTENT_DIR:-$PWD/content}
export LP_NUM_THREADS=2 ALSOFT_DRIVERS=null

for name in "${names[@]}"; do
  exe="$build/bench/bench_$name"
  if [ ! -x "$exe" ]; then
    echo "bench: no $exe" >&2
    continue
  fi
  echo "bench: $name" >&2
  "$exe" --benchmark_out="$out/$name.json" --benchmark_out_format=json >&2 || echo "bench: $name failed (status $?)" >&2
done

python3 scripts/bench_table.py "$out"
