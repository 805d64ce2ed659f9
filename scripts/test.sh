#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test in four phases: the normal
# tests (every ctest test of the normal build, the soak and the validators included), the Windows build
# proven under Wine, the tests again under sanitizers, and a minute of every fuzzer. Each phase starts
# with a heading; the run ends with one line that says what passed, or which phase failed and what
# failed in it.
set -euo pipefail
cd "$(dirname "$0")/.."
# One locale for every phase whatever the machine sets (a fresh minimal Debian sets none): the Windows
# phase needs a UTF-8 one. C.UTF-8 is always installed.
export LC_ALL=C.UTF-8

current_phase=""
current_log=""
phase() {
    current_phase=$1
    current_log=${2:-}
    printf '\n======== %s\n' "$1"
}

# What failed, from a phase's log: the tests in ctest's list of failed tests, the tests that GoogleTest
# reports as failed (the Windows phase runs the test binaries without ctest) and the fuzzers with a
# finding, each with the input that it left. One name a line.
failures_in() {
    [ -f "$1" ] || return 0
    tr -d '\r' < "$1" | sed -n '/^The following tests FAILED:$/,/^[^[:space:]]/s/^[[:space:]]*[0-9]* - //p'
    case "$1" in
        *windows.log) tr -d '\r' < "$1" | sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' ;;
        *fuzzing.log)
            local name finding
            for name in $(sed -n 's/^fuzz-\(.*\) FAILED;.*/\1/p' "$1"); do
                finding=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "build-fuzz/fuzz-$name.log" 2>/dev/null | tail -n 1)
                echo "fuzz-$name${finding:+ ($finding)}"
            done ;;
    esac
}

report_failure() {
    local status=$?
    [ "$status" -eq 0 ] && return
    local failed=""
    [ -n "$current_log" ] && failed=$(failures_in "$current_log" | awk '!seen[$0]++' | paste -sd ',' | sed 's/,/, /g')
    if [ -n "$failed" ]; then
        printf '\n======== FAILED in %s (exit status %d): %s. Log in %s\n' "$current_phase" "$status" "$failed" "$current_log"
    elif [ -n "$current_log" ]; then
        printf '\n======== FAILED in %s (exit status %d). Log in %s\n' "$current_phase" "$status" "$current_log"
    else
        printf '\n======== FAILED in %s (exit status %d)\n' "$current_phase" "$status"
    fi
}
trap report_failure EXIT

# The figures of one ctest run from its output: tests run, and how many of them were skipped.
ctest_total() { grep -o 'tests failed out of [0-9]*' "$1" | sed -n "${2:-1}p" | awk '{ print $NF }'; }
ctest_skipped() { grep -c '(Skipped)$' "$1" || true; }

phase "Set-up: packages (scripts/install-deps.sh --tests)"
./scripts/install-deps.sh --tests

phase "Set-up: build (build/, Release, tests and benchmarks)"
./scripts/build.sh -DVANTREL_BUILD_TESTS=ON -DVANTREL_BUILD_BENCHMARKS=ON

logs=build/test-logs
mkdir -p "$logs"

phase "Phase 1 of 4: normal tests (every ctest test in build/: unit, host, editor, daw, concurrency, soak, validators)" "$logs/normal.log"
(cd build && ctest --output-on-failure --timeout 600 -j "$(nproc)") 2>&1 | tee "$logs/normal.log"
normal_total=$(ctest_total "$logs/normal.log")
normal_skipped=$(ctest_skipped "$logs/normal.log")
if [ "$normal_skipped" -gt 0 ]; then
    echo "Skipped, and why:"
    grep -h '^SKIPPED: ' build/Testing/Temporary/LastTest.log | sort -u | sed 's/^/  /'
fi

phase "Phase 2 of 4: Windows (scripts/windows-tests.sh: the x64 cross build in build-windows, its tests under Wine)" "$logs/windows.log"
./scripts/windows-tests.sh 2>&1 | tee "$logs/windows.log"
windows_total=$(awk '/^vantrel-.*-tests: [0-9]+ tests/ { n += $2 } END { print n + 0 }' "$logs/windows.log")
windows_skipped=$(awk '/^vantrel-.*-tests: .* skipped$/ { n += $(NF - 1) } END { print n + 0 }' "$logs/windows.log")

phase "Phase 3 of 4: sanitizers (scripts/sanitizers.sh: ASan and UBSan in build-asan, TSan in build-tsan)" "$logs/sanitizers.log"
./scripts/sanitizers.sh 2>&1 | tee "$logs/sanitizers.log"
asan_total=$(ctest_total "$logs/sanitizers.log" 1)
tsan_total=$(ctest_total "$logs/sanitizers.log" 2)

phase "Phase 4 of 4: fuzzing (scripts/fuzz.sh: every libFuzzer target for 60 s, in build-fuzz)" "$logs/fuzzing.log"
./scripts/fuzz.sh 60 2>&1 | tee "$logs/fuzzing.log"
fuzz_targets=$(grep -c ', no finding$' "$logs/fuzzing.log" || true)

normal_ran=$((normal_total - normal_skipped))
skipped_note=""
[ "$normal_skipped" -gt 0 ] && skipped_note=", $normal_skipped skipped"
printf '\n======== PASSED: normal tests (%d of %d passed%s); Windows under Wine (%d tests, %d skipped); sanitizers (%d under ASan and UBSan, %d under TSan); fuzzing (%d targets for 60 s each, no finding). Logs in %s/\n' \
    "$normal_ran" "$normal_total" "$skipped_note" "$windows_total" "$windows_skipped" "$asan_total" "$tsan_total" "$fuzz_targets" "$logs"
