#!/usr/bin/env bash
# Plays N levels one after another in one process and reports its memory after each:
#   scripts/soak.sh N [--game CARGOHAUL] [--max-growth PERCENT]
# The autoplay drives them through the HUD from Parking level 1 on, leaving each by Replay and
# Next in turn (Next goes through the menu to the next level, and after a mode's last level to
# the next mode's, so every level comes round). The last line sums it up: the
# resident memory after the first level, after the first 50 and at most after those. With
# --max-growth it fails when that later memory grows more than PERCENT over the 50th level's.
# Without --game it builds and plays the optimised game (build-release).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ]; then
  echo "usage: scripts/soak.sh N [--game CARGOHAUL] [--max-growth PERCENT]" >&2
  exit 2
fi
levels=$1
shift
game=""
growth=""
while [ $# -gt 0 ]; do
  case $1 in
    --game) game=$2; shift 2 ;;
    --max-growth) growth=$2; shift 2 ;;
    *) echo "soak.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ -z "$game" ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARGOHAUL_TESTS=OFF -DCARGOHAUL_BENCH=OFF >/dev/null
  cmake --build build-release -j "$(nproc)" --target cargohaul >/dev/null
  game=build-release/cargohaul
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "soak $levels $growth" > "$work/soak.script"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
"$game" --headless --ad-fill always --level parking:1 --data-dir "$work/game" --script "$work/soak.script"
