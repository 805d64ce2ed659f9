#!/usr/bin/env bash
# Render benchmark: the standard one-minute pattern through the built bundle with every drum sending
# to the reverb and the delay and the whole master chain active, at 48 kHz in 512-sample blocks.
# Prints the host's report; "cpuPerAudioSecond" is the figure (lower is better).
#
#   bench/render-benchmark.sh [BUILD_DIR] [--idle] [--rate HZ] [--block N]
#
# --idle renders one minute without notes on the default kit and settings: the cost of an
# instance that is loaded but not playing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
idle=0
rate=48000
block=512
while [ $# -gt 0 ]; do
  case "$1" in
    --idle) idle=1 ;;
    --rate) rate=$2; shift ;;
    --block) block=$2; shift ;;
    *) build=$1 ;;
  esac
  shift
done
bundle=$(find "$build/source" -maxdepth 4 -type d -name '*.vst3' | head -n 1)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if [ "$idle" = 1 ]; then
  # A MIDI file without a single event.
  printf 'MThd\0\0\0\6\0\0\0\1\1\340MTrk\0\0\0\4\0\377\57\0' > "$out/no-notes.mid"
  # Not exec: the shell must stay to run the clean-up trap.
  "$build/bin/vantrel-host" render "$bundle" --out "$out" --midi "$out/no-notes.mid" --seconds 60 \
    --rate "$rate" --block "$block"
  exit
fi

source bench/benchmark-settings.sh
"$build/bin/vantrel-host" render "$bundle" --out "$out" --midi bench/pattern-gm-1min.mid \
  --rate "$rate" --block "$block" --program 0 "${benchmark_settings[@]}"
