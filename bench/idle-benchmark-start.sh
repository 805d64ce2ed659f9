# The common start of the idle benchmarks, sourced from the repository's root: reads
# "[BUILD_DIR] [--seconds N] [--repeat R]" into build, seconds and repeat, finds the built bundle
# (bundle) and makes a fresh HOME for the runs (home, removed on exit).
build=build
seconds=30
repeat=3
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift ;;
    --repeat) repeat=$2; shift ;;
    *) build=$1 ;;
  esac
  shift
done
bundle=$(find "$build/source" -maxdepth 4 -type d -name '*.vst3' 2>/dev/null | head -n 1 || true)
if [ -z "$bundle" ]; then
  echo "no bundle under $build/source: build the Vantrel52_VST3 target first" >&2
  exit 1
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
