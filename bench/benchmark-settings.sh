# The standard benchmark's settings as vantrel-host arguments, in the array benchmark_settings: every
# drum sends to the reverb and the delay, the whole master chain is active, humanize is off.
# Sourced by bench/render-benchmark.sh and scripts/windows-tests.sh.
benchmark_settings=()
for drum in KICK SNARE CLAP LTOM MTOM HTOM RIM CHAT OHAT CRASH TAMB; do
  benchmark_settings+=(--set "${drum}_REV=0.3" --set "${drum}_DLY=0.2")
done
for master in DRIVE=0.3 PUNCH=0.4 TAPE=0.3 GRIT=0.1 EQ_LOW=3 EQ_MID=-2 EQ_HIGH=2 REV_RETURN=0.5 DLY_RETURN=0.5 \
              HUM_VEL=0 HUM_TIME=0 HUM_PITCH=0 HUM_TONE=0; do
  benchmark_settings+=(--set "$master")
done
