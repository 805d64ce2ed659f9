#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test with ctest (the soak
# included), then the tests again under sanitizers and a minute of every fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --tests
./scripts/build.sh -DVANTREL_BUILD_TESTS=ON -DVANTREL_BUILD_BENCHMARKS=ON
(cd build && ctest --output-on-failure --timeout 600 -j "$(nproc)")
./scripts/windows-tests.sh
./scripts/sanitizers.sh
./scripts/fuzz.sh 60
