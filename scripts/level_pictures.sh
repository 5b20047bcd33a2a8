#!/usr/bin/env bash
# Pictures of every level played by the autoplay, one sheet per mode, seen from above with the
# route (yellow) and the path the truck drove (red), the start (green) and the zone (blue):
#   scripts/level_pictures.sh OUTDIR [RIG]     (RIG: Truck1 (default), Truck4+Trailer2, ...)
# Plays headless with the optimised game (build-release), then draws under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: scripts/level_pictures.sh OUTDIR [RIG]}
rig=${2:-Truck1}
mkdir -p "$out"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARGOHAUL_TESTS=OFF -DCARGOHAUL_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target cargohaul >/dev/null
game=${CARGOHAUL_GAME:-$PWD/build-release/cargohaul}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} LP_NUM_THREADS=${LP_NUM_THREADS:-2}
name=${rig//+/_}
for mode in Hill Offroad City Parking; do
  (
    echo "prove-levels $mode $rig paths=$work/$mode.jsonl" > "$work/$mode-play.script"
    "$game" --headless --data-dir "$work/$mode-play" --script "$work/$mode-play.script" | grep '^proof:' || true
    echo "picture-levels $work/$mode.jsonl $out/${mode}_$name.png" > "$work/$mode-draw.script"
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$work/$mode-draw" --script "$work/$mode-draw.script" \
      >/dev/null
    echo "wrote $out/${mode}_$name.png"
  ) &
done
wait
