#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then runs each fuzz target briefly. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

# A merge left half-done must not pass as tested.
if git rev-parse --git-dir >/dev/null 2>&1 && git grep -nE '^(<<<<<<< |>>>>>>> )' -- . ':!*.png'; then
  echo "test: unresolved merge markers above" >&2
  exit 1
fi

jobs=$(nproc)
build=build-test
# The level proof plays 130 levels on the optimised game: under the sanitizers a level plays
# about six times slower. The short soak plays the sanitizer build's.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARGOHAUL_TESTS=OFF -DCARGOHAUL_BENCH=OFF >/dev/null
cmake --build build-release -j "$jobs" --target cargohaul
# -O1 with line tables: sanitizer reports keep file and line, and the build takes half as long.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DCARGOHAUL_SANITIZE=ON -DCARGOHAUL_WERROR=ON -DCARGOHAUL_TESTS=ON -DCARGOHAUL_BENCH=ON \
  -DCARGOHAUL_PROOF_EXECUTABLE="$PWD/build-release/cargohaul"
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Rendering tests draw with Mesa's software renderer and need no display.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# Tests that need a real X window run under one Xvfb server for the whole run.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
else
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
fi

./scripts/fuzz.sh 20
