#!/usr/bin/env bash
# Builds the tests with sanitizers, each build in a folder of its own, and runs them:
#   build-asan  AddressSanitizer and UndefinedBehaviorSanitizer on the plug-in's own code, the tests and
#               vantrel-host (JUCE from the normal build's ccache entries): the unit, host, concurrency and editor
#               tests.
#   build-tsan  ThreadSanitizer on everything, JUCE included: the concurrency test, the audio thread against
#               the message thread.
# Any sanitizer report stops the test it occurs in and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

echo "---- AddressSanitizer and UndefinedBehaviorSanitizer: unit, host, concurrency and editor tests (build-asan)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_SANITIZER=address \
      -DVANTREL_BUILD_TESTS=ON -DVANTREL_BUILD_BENCHMARKS=OFF
cmake --build build-asan --target vantrel-unit-tests vantrel-host-tests vantrel-concurrency-tests vantrel-editor-tests
(cd build-asan && ctest --output-on-failure --timeout 900 -j "$(nproc)" -L 'unit|host|concurrency|editor')

echo "---- ThreadSanitizer: concurrency test (build-tsan)"
optimise="-O1 -gline-tables-only -DNDEBUG"
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$optimise" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$optimise" \
      -DVANTREL_SANITIZER=thread -DVANTREL_BUILD_TESTS=ON -DVANTREL_BUILD_BENCHMARKS=OFF
cmake --build build-tsan --target vantrel-concurrency-tests
(cd build-tsan && ctest --output-on-failure --timeout 900 -L concurrency)
