#!/usr/bin/env bash
# The Windows phase of the tests: cross-builds the plug-in (scripts/build-windows.sh) and proves it under
# Wine against the Linux build in build/ (built first when missing):
#   - vantrel-host.exe info reports the same plug-in as the Linux build;
#   - the plug-in's editor opens in vantrel-host.exe and its screenshot shows the editor tests' fixed
#     colours in place;
#   - a render of the standard pattern matches the Linux render within $render_tolerance;
#   - a state saved by the Linux build (with a sample) restores under Wine, and the state saved there
#     restores on Linux;
#   - the unit, host and concurrency tests pass (tests that need Linux alone say so and skip);
#   - a soak of random MIDI and automation stays finite, and its memory is measured.
# It prints the render cost under Wine beside the Linux figure. Wine is not Windows: this proves the
# Windows build of the code, not the behaviour of every Windows host.
# Wine runs in a fresh WINEPREFIX with a throwaway HOME, and with an Xvfb display: JUCE's message
# thread needs one under Wine, or messages posted from other threads never arrive. Wine keeps the
# pixels of what lies on the screen alone, so the screen holds the whole editor window.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# Wine converts file names through the character set of the locale: without a UTF-8 one (a fresh
# minimal Debian sets no LANG) it cannot reach the folder below, named beyond ASCII. C.UTF-8 is always
# installed.
export LC_ALL=C.UTF-8
# Absolute, full scale 1.0 (-70 dBFS). The engine computes its per-sample cos and tanh itself, alike on
# both builds; the maths libraries (glibc, mingw-w64), which may round a last bit apart, give only the
# coefficients worked out at a hit or a setting change, and the reverb and delay would carry a
# difference there on. Measured: no difference on any of the twelve outputs.
render_tolerance=3e-4
soak_seconds=120

./scripts/ensure-packages.sh wine wine64 xvfb xauth python3
./scripts/build-windows.sh
[ -x build/bin/vantrel-host ] || ./scripts/build.sh -DVANTREL_BUILD_TESTS=ON

linux_host=build/bin/vantrel-host
linux_bundle="build/source/Vantrel52_artefacts/Release/VST3/Vantrel 52.vst3"
windows=build-windows
windows_host=$windows/bin/vantrel-host.exe
windows_bundle="$windows/source/Vantrel52_artefacts/Release/VST3/Vantrel 52.vst3"

work=$(mktemp -d /tmp/vantrel-windows.XXXXXX)
# Files go to a folder whose name Windows' ANSI code page cannot hold, as users' folders may.
files="$work/Zustände ÄÖÜ"
mkdir -p "$work/home" "$files"

xvfb_pid=""
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME="$work/home"
wineboot --init >/dev/null 2>&1
wineserver --wait 2>/dev/null || true

# A file of this machine as a Windows path (Wine's drive Z: is the root folder).
winpath() { local path; path=$(realpath -m "$1"); printf 'Z:%s' "${path//\//\\}"; }
wine_host() { wine "$windows_host" "$@"; }

echo "== Windows: plug-in info"
"$linux_host" info "$linux_bundle" > "$files/info-linux.json"
wine_host info "$(winpath "$windows_bundle")" | tr -d '\r' > "$files/info-windows.json"
python3 scripts/compare-builds.py info "$files/info-linux.json" "$files/info-windows.json"

echo "== Windows: the plug-in's editor"
wine_host editor "$(winpath "$windows_bundle")" --screenshot "$(winpath "$files/editor.png")" > /dev/null
python3 scripts/check-editor-screenshot.py "$files/editor.png"

echo "== Windows: render of the standard pattern"
source bench/benchmark-settings.sh
# Two drums on outputs of their own, so that the routing to the twelve outputs is compared too.
render_arguments=(--rate 48000 --block 512 --program 0 --enable-buses "${benchmark_settings[@]}"
                  --set "SNARE_OUT=OUT 3" --set "CHAT_OUT=OUT 12")
"$linux_host" render "$linux_bundle" --out "$files/render-linux" --midi bench/pattern-gm-1min.mid \
  "${render_arguments[@]}" > "$files/render-linux.json"
wine_host render "$(winpath "$windows_bundle")" --out "$(winpath "$files/render-windows")" \
  --midi "$(winpath bench/pattern-gm-1min.mid)" "${render_arguments[@]}" | tr -d '\r' > "$files/render-windows.json"
python3 scripts/compare-builds.py render "$files/render-linux" "$files/render-windows" "$render_tolerance"
python3 - "$files/render-linux.json" "$files/render-windows.json" <<'EOF'
import json, sys
linux, windows = (json.load(open(p))["cpuPerAudioSecond"] for p in sys.argv[1:])
print(f"render cost (CPU per audio second, all buses on): Linux {linux:.4f}, Windows under Wine {windows:.4f} "
      f"({windows / linux:.2f}x)")
EOF

echo "== Windows: plug-in state between the builds"
"$linux_host" state "$linux_bundle" --save "$files/default.state" > /dev/null
python3 scripts/compare-builds.py add-sample "$files/default.state" tests/data/golden.v52kit 0 "$files/with-sample.state"
"$linux_host" state "$linux_bundle" --load "$files/with-sample.state" --set KICK_SMODE=1 --set KICK_TUNE=-5 \
  --save "$files/linux.state" > "$files/state-linux.json"
wine_host state "$(winpath "$windows_bundle")" --load "$(winpath "$files/linux.state")" \
  --save "$(winpath "$files/windows.state")" | tr -d '\r' > "$files/state-windows.json"
"$linux_host" state "$linux_bundle" --load "$files/windows.state" --save "$files/linux-again.state" > "$files/state-linux-again.json"
python3 scripts/compare-builds.py same-state "$files/linux.state" "$files/windows.state" "$files/linux-again.state"
python3 - "$files"/state-linux.json "$files"/state-windows.json "$files"/state-linux-again.json <<'EOF'
import json, sys
reports = [json.load(open(p))["parameters"] for p in sys.argv[1:]]
if any(r != reports[0] for r in reports[1:]):
    sys.exit("state: the restored parameters differ between the builds")
print(f"state: the restored parameters agree ({len(reports[0])} host parameters)")
EOF

echo "== Windows: unit, host and concurrency tests under Wine"
failed=0
for binary in vantrel-unit-tests vantrel-host-tests vantrel-concurrency-tests; do
  report="$files/$binary.xml"
  if ! (cd "$windows/tests" && wine "./$binary.exe" --gtest_brief=1 --gtest_output="xml:$(winpath "$report")"); then
    failed=1
  fi
  python3 - "$report" "$binary" <<'EOF'
import sys, xml.etree.ElementTree as ET
suites = ET.parse(sys.argv[1]).getroot()
cases = list(suites.iter("testcase"))
skipped = [c for c in cases if c.find("skipped") is not None]
failed = [c for c in cases if c.find("failure") is not None]
print(f"{sys.argv[2]}: {len(cases)} tests, {len(failed)} failed, {len(skipped)} skipped")
for case in skipped:
    reason = case.find('skipped').get('message', '').strip().split('\n')[-1]
    print(f"  skipped {case.get('classname')}.{case.get('name')}: {reason}")
EOF
done
[ "$failed" -eq 0 ] || { echo "windows-tests: tests failed under Wine" >&2; exit 1; }

echo "== Windows: soak under Wine"
wine_host soak "$(winpath "$windows_bundle")" --seconds "$soak_seconds" --seed 52 | tr -d '\r' > "$files/soak.json"
python3 - "$files/soak.json" <<'EOF'
import json, sys
soak = json.load(open(sys.argv[1]))
memory = soak["residentKilobytes"]
problems = [b["name"] for b in soak["buses"] if not b["finite"]]
if problems:
    sys.exit(f"soak: samples that are not finite on {', '.join(problems)}")
if len(memory) != 11 or min(memory) <= 0:
    sys.exit(f"soak: the working set was not measured: {memory}")
growth = max(memory[3:]) - memory[2]
print(f"soak: {soak['audioSeconds']:.0f} s of audio in {soak['wallSeconds']:.0f} s, {soak['midiEvents']} MIDI events, "
      f"working set {memory[2]} kB after a fifth, growth after that {growth} kB")
if growth > 4096:
    sys.exit("soak: the working set grew by more than 4 MB after settling")
EOF
echo "windows-tests: all checks passed"
