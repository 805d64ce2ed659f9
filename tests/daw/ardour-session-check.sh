#!/usr/bin/env bash
# The built VST3 bundle in a real DAW: Debian's Ardour 7, headless on its dummy backend.
# Scans the bundle with Ardour's VST3 scanner, then runs ardour-session-check.lua in ardour7-lua:
# a new session with the plug-in on a MIDI track, notes raise its level, edited parameters are
# saved, and the reopened session holds them.
#
# Usage: ardour-session-check.sh <path to "Vantrel 52.vst3">
# Everything Ardour writes goes to a fresh temporary HOME, removed at the end.
set -euo pipefail

bundle="${1:?usage: $0 <path to the built .vst3 bundle>}"
ardour_lua="${ARDOUR_LUA:-/usr/bin/ardour7-lua}"
ardour_libs="${ARDOUR_LIBS:-/usr/lib/ardour7}"
vst3_scanner="$ardour_libs/ardour-vst3-scanner"
lua_script="$(dirname "$0")/ardour-session-check.lua"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -d "$bundle" ] || fail "no VST3 bundle at '$bundle': build the Vantrel52_VST3 target first"
for tool in "$ardour_lua" "$vst3_scanner"; do
    [ -x "$tool" ] || fail "'$tool' is missing: install Debian's ardour package (scripts/install-deps.sh --tests)"
done

work="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-daw.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
mkdir -p "$HOME/.vst3" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"

# ~/.vst3 is one of the folders Ardour searches for VST3 bundles.
installed="$HOME/.vst3/$(basename "$bundle")"
cp -R "$bundle" "$installed"
# Ardour takes a scanner cache entry as valid only when it is strictly newer than the module, and
# the scanner stamps it with the module's own time when both fall in the same second.
find "$installed" -exec touch -h -d '2020-01-01 00:00:00 UTC' {} +

echo "== scanning $(basename "$bundle") with Ardour's VST3 scanner"
LD_LIBRARY_PATH="$ardour_libs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    timeout 60 "$vst3_scanner" --force "$installed" > "$work/scan.log" 2>&1 \
    || { cat "$work/scan.log" >&2; fail "Ardour's VST3 scanner could not load the bundle"; }
grep -qs 'name="VANTREL 52"' "$XDG_CACHE_HOME"/ardour7/vst/*.v3i \
    || { cat "$work/scan.log" >&2; fail "the scanner's cache has no entry for VANTREL 52"; }
echo "ok: scanner cached VANTREL 52"

echo "== session check in ardour7-lua (dummy backend)"
status=0
timeout --kill-after=10 150 "$ardour_lua" --exit-when-halted "$lua_script" "$work/session" \
    > "$work/lua.log" 2>&1 || status=$?
cat "$work/lua.log"
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    fail "ardour7-lua did not finish within 150 s"
fi
grep -q '^FAIL: ' "$work/lua.log" && exit 1
[ "$status" -eq 0 ] || fail "ardour7-lua ended with status $status before the check finished"
grep -qx 'PASSED' "$work/lua.log" || fail "ardour7-lua ended without finishing the check"
echo "PASSED: VANTREL 52 in Ardour"
