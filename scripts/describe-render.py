"""Prints where `vantrel-host render` wrote its audio, with levels and the CPU cost."""
import json
import math
import sys

report = json.load(open(sys.argv[1]))
print(f'Rendered {report["audioSeconds"]:.1f} s at {report["sampleRate"]:.0f} Hz in blocks of {report["blockSize"]}; '
      f'CPU {report["cpuPerAudioSecond"] * 100:.2f} % of real time')
for bus in report["buses"]:
    peak_db = 20 * math.log10(bus["peak"]) if bus["peak"] > 0 else float("-inf")
    print(f'  {bus["name"]}: peak {peak_db:.1f} dBFS, all samples finite: {bus["finite"]}')
    print(f'    {bus["file"]}')
