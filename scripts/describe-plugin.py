"""Prints a short description of the plug-in from the JSON of `vantrel-host info`."""
import json
import sys

info = json.load(open(sys.argv[1]))
outputs = info["outputBuses"]
print(f'{info["name"]} by {info["vendor"]}, version {info["version"]}, category {info["category"]}')
print(f'  MIDI in: {info["acceptsMidi"]}, MIDI out: {info["producesMidi"]}, tail {info["tailSeconds"]} s')
print(f'  {len(outputs)} stereo outputs: ' + ", ".join(
    f'{b["name"]}{"" if b["enabled"] else " (off)"}' for b in outputs))
own = [p for p in info["parameters"] if p["index"] < 247]
print(f'  {len(own)} parameters, from "{own[0]["name"]}" to "{own[-1]["name"]}"')
if info["programs"]:
    print(f'  programs: {", ".join(info["programs"])}')
