#!/usr/bin/env bash
# Plug-in idle benchmark: what the plug-in costs while it is loaded and prepared to play with its editor
# never opened, as on a DAW's track, through `vantrel-host idle` on the built bundle under xvfb-run (the
# plug-in connects to the X display as in a DAW).
#
#   bench/plugin-idle-benchmark.sh [BUILD_DIR] [--seconds N] [--repeat R]
#
# CPU:      (CPU time of an N s run - CPU time of a 1 s run) / (N - 1) in percent of one core, for the host
#           with the plug-in loaded and for the host alone (`idle --host-only`); the plug-in costs the
#           difference. On a shared machine other processes make a run dearer, never cheaper: the lowest
#           of R repetitions is printed.
# wake-ups: the same difference of the process's voluntary context switches, every thread's (one each
#           time a thread goes to sleep), per second: a figure the machine's load hardly changes.
# open, unload: the seconds `vantrel-host editor` takes to open the editor, and `idle` to unload the
#           plug-in; the highest of the R runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/idle-benchmark-start.sh

HOME="$home" xvfb-run -a bash -s "$build/bin/vantrel-host" "$bundle" "$seconds" "$repeat" <<'EOF_RUN'
set -euo pipefail
host=$1 bundle=$2 seconds=$3 repeat=$4
times=$(mktemp) report=$(mktemp)
trap 'rm -f "$times" "$report"' EXIT

# One host run as "CPU_SECONDS VOLUNTARY_CONTEXT_SWITCHES"; its JSON report is left in $report.
run() {
  /usr/bin/time -o "$times" -f '%U %S %w' "$host" "$@" > "$report"
  awk '{ print $1 + $2, $3 }' "$times"
}

# A number from the JSON report.
reported() {
  sed -n "s/.*\"$1\": *\([0-9.eE+-]*\).*/\1/p" "$report"
}

# "PERCENT WAKEUPS_PER_SECOND" over the seconds between a long and a short run.
rate() {
  awk -v long="$1" -v short="$2" -v span="$3" 'BEGIN {
    split (long, l, " "); split (short, s, " ")
    print 100 * (l[1] - s[1]) / span, (l[2] - s[2]) / span }'
}

span=$(awk -v n="$seconds" 'BEGIN { print n - 1 }')
alone= loaded= opening= unloading=
for ((r = 0; r < repeat; ++r)); do
  alone+="$(rate "$(run idle "$bundle" --host-only --seconds "$seconds")" \
                 "$(run idle "$bundle" --host-only --seconds 1)" "$span")"$'\n'
  long=$(run idle "$bundle" --seconds "$seconds")
  unloading+="$(reported unloadSeconds)"$'\n'
  loaded+="$(rate "$long" "$(run idle "$bundle" --seconds 1)" "$span")"$'\n'
  run editor "$bundle" --seconds 0.2 > /dev/null
  opening+="$(reported openSeconds)"$'\n'
done

lowest() { printf '%s' "$1" | sort -g -k1,1 | head -n 1; }
highest() { printf '%s' "$1" | sort -g | tail -n 1; }
awk -v alone="$(lowest "$alone")" -v loaded="$(lowest "$loaded")" 'BEGIN {
  split (alone, a, " "); split (loaded, p, " ")
  printf "host alone:                     %.2f %% of one core, %.1f wake-ups a second\n", a[1], a[2]
  printf "plug-in loaded, editor closed:  %.2f %% of one core, %.1f wake-ups a second (the host alone subtracted)\n",
         p[1] - a[1], p[2] - a[2] }'
printf 'editor open: %.3f s, plug-in unload: %.3f s (the slowest of %d)\n' \
       "$(highest "$opening")" "$(highest "$unloading")" "$repeat"
EOF_RUN
