#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the plug-in, installs it into ~/.vst3 and plays a
# drum pattern through it with the project's own VST3 host.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCHMARKS=OFF

bundle_source=$(find build/source -maxdepth 4 -type d -name '*.vst3' | head -n 1)
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/$(basename "$bundle_source")"
cp -r "$bundle_source" "$HOME/.vst3/"
bundle="$HOME/.vst3/$(basename "$bundle_source")"
host=build/bin/vantrel-host
echo "Installed $bundle"

"$host" info "$bundle" > build/demo-info.json
python3 scripts/describe-plugin.py build/demo-info.json

out=out/demo
rm -rf "$out"
"$host" render "$bundle" --out "$out" --pattern beat --rate 48000 --block 512 > build/demo-render.json
python3 scripts/describe-render.py build/demo-render.json

# The plug-in's editor, opened as a DAW opens it, on a virtual display; a screenshot beside the WAV files.
xvfb-run -a "$host" editor "$bundle" --screenshot "$out/editor.png" > build/demo-editor.json
echo "Editor screenshot: $out/editor.png"
