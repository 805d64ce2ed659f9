#!/usr/bin/env bash
# Editor idle benchmark: what the plug-in's open editor costs while nothing happens, in percent of one
# core, through `vantrel-host editor` on the built bundle under xvfb-run.
#
#   bench/editor-idle-benchmark.sh [BUILD_DIR] [--seconds N] [--repeat R]
#
# shown:  (CPU time of an N s run - CPU time of a 1 s run) / (N - 1)
# hidden: the same with the window hidden as a DAW hides a closed plug-in window (its X window unmapped,
#         the editor kept): runs shown for 1 s, then hidden for N or for 1 s (--hide-for)
# Each figure is the host process's CPU time (user + system); "with X server" adds Xvfb's. On a shared
# machine other processes make a run dearer, never cheaper: the lowest of R repetitions is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/idle-benchmark-start.sh

HOME="$home" xvfb-run -a bash -s "$build/bin/vantrel-host" "$bundle" "$seconds" "$repeat" <<'EOF'
set -euo pipefail
host=$1 bundle=$2 seconds=$3 repeat=$4

# The X server of this display: the Xvfb whose command line names it.
xserver=
for cmdline in /proc/[0-9]*/cmdline; do
  if { tr '\0' ' ' < "$cmdline"; } 2>/dev/null | grep -q "^Xvfb $DISPLAY "; then
    xserver=$(basename "$(dirname "$cmdline")")
  fi
done

# CPU seconds (user + system) of a process from /proc/PID/stat.
cpu_of() {
  awk -v tick="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); print ($12 + $13) / tick }' "/proc/$1/stat"
}

# CPU seconds of one host run, and of the X server during it, as "HOST XSERVER".
times=$(mktemp)
trap 'rm -f "$times"' EXIT
run() {
  local before after
  before=$(cpu_of "$xserver")
  /usr/bin/time -o "$times" -f '%U %S' "$host" editor "$bundle" "$@" > /dev/null
  after=$(cpu_of "$xserver")
  echo "$(awk '{ print $1 + $2 }' "$times") $(echo "$after - $before" | bc -l)"
}

# Percent of one core, without and with the X server: the difference of two runs over the seconds
# between them.
percent() {
  awk -v long="$1" -v short="$2" -v span="$3" 'BEGIN {
    split (long, l, " "); split (short, s, " ")
    print 100 * (l[1] - s[1]) / span, 100 * (l[1] + l[2] - s[1] - s[2]) / span }'
}

# The lowest of the figures given one per line, as "P % (with X server Q %)".
lowest() {
  sort -n | head -n 1 | awk '{ printf "%.2f %% (with X server %.2f %%)", $1, $2 }'
}

span=$(echo "$seconds - 1" | bc -l)
shown= hidden=
for ((r = 0; r < repeat; ++r)); do
  shown+="$(percent "$(run --seconds "$seconds")" "$(run --seconds 1)" "$span")"$'\n'
  hidden+="$(percent "$(run --seconds 1 --hide-for "$seconds")" "$(run --seconds 1 --hide-for 1)" "$span")"$'\n'
done
echo "editor idle, shown:  $(printf '%s' "$shown" | lowest) of one core"
echo "editor idle, hidden: $(printf '%s' "$hidden" | lowest) of one core"
EOF
