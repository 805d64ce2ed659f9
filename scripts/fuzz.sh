#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, in build-fuzz) and runs every one for a bounded time, as many at
# once as there are cores. Each starts from its seed corpus (tests/fuzz/corpus/<target>) and the inputs
# that once broke it (tests/fuzz/regressions/<target>). A crash, a sanitizer report, an input that runs
# longer than 10 seconds, or an allocation beyond 512 MB fails the run; the input that did it is left in
# build-fuzz/findings/<target>/ (see tests/fuzz/README.md for what to do with it).
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (60 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

optimise="-O1 -gline-tables-only -DNDEBUG"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$optimise" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$optimise" \
      -DVANTREL_SANITIZER=fuzz -DVANTREL_BUILD_TESTS=ON -DVANTREL_BUILD_BENCHMARKS=OFF
cmake --build build-fuzz --target vantrel-fuzzers

run_fuzzer() {
    local name=$1
    local corpus=build-fuzz/corpus/$name findings=build-fuzz/findings/$name
    mkdir -p "$corpus" "$findings"
    local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=1536 -malloc_limit_mb=512
                   -print_final_stats=1 -artifact_prefix="$findings/")
    local inputs=("$corpus" "tests/fuzz/corpus/$name")
    [ -f "tests/fuzz/dictionaries/$name.dict" ] && options+=(-dict="tests/fuzz/dictionaries/$name.dict")
    [ -d "tests/fuzz/regressions/$name" ] && inputs+=("tests/fuzz/regressions/$name")

    if "build-fuzz/tests/fuzz/fuzz-$name" "${options[@]}" "${inputs[@]}" > "build-fuzz/fuzz-$name.log" 2>&1; then
        echo "fuzz-$name: $(grep -m1 'stat::number_of_executed_units' "build-fuzz/fuzz-$name.log" | awk '{print $2}') inputs, no finding"
    else
        echo "fuzz-$name FAILED; its log (build-fuzz/fuzz-$name.log) ends:"
        tail -n 60 "build-fuzz/fuzz-$name.log"
        return 1
    fi
}
export -f run_fuzzer
export seconds

targets=()
for folder in tests/fuzz/corpus/*/; do
    targets+=("$(basename "$folder")")
done
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_fuzzer {}'
