#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARGOHAUL_TESTS=OFF -DCARGOHAUL_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target cargohaul
exec ./build-release/cargohaul "$@"
