#!/usr/bin/env bash
# Sets up, builds and runs every test: the address/undefined-sanitizer build of everything, then
# the thread-sanitizer build of the threaded tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1" ctest --preset tsan -j "$jobs"
# A few seconds of every fuzz harness (clang and libFuzzer, ASan+UBSan).
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
fuzz/run.sh build/fuzz 5
