#!/usr/bin/env bash
# Runs one plug-in validator (Steinberg's VST3 validator or pluginval) on the built bundle, with a
# fresh temporary HOME, so that neither the validator's settings nor the plug-in's user library carry
# over from an earlier run, from a run beside it (ctest -j) or from the user's own.
#
# Usage: run-validator.sh <bundle> <validator executable> [validator arguments...]
# The bundle goes last on the validator's command line. The exit status is the validator's; 77 (which
# ctest counts as skipped) when the validator is not there, as in a clone without the shared tools
# folder beside it.
set -euo pipefail

usage="usage: $0 <path to the built .vst3 bundle> <validator executable> [validator arguments...]"
bundle="${1:?$usage}"
validator="${2:?$usage}"
shift 2

if [ ! -x "$validator" ]; then
    echo "SKIPPED: no $(basename "$validator") in '$(dirname "$validator")'; to run this test, set the" \
         "CMake cache variable VANTREL_VALIDATORS_DIR to the folder that holds it"
    exit 77
fi
[ -d "$bundle" ] || { echo "FAIL: no VST3 bundle at '$bundle': build the Vantrel52_VST3 target first" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-validator.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
cd "$work"

echo "== $(basename "$validator") $* $(basename "$bundle")   (HOME=$HOME)"
"$validator" "$@" "$bundle"
