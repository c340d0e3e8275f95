#!/usr/bin/env bash
# The long form of the kill test: the game is killed (SIGKILL) at random moments of autoplayed
# races KILLS times (default 200) on one data folder, and every restart must hold every result
# reported before its kill. Needs a build (default build/release; BUILD=build/asan for ASan).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build/release}
cmake --build "$build" --target test_e2e_kill zel
ZEL_KILLS=${KILLS:-200} "$build/tests/e2e/test_e2e_kill" --gtest_filter='SaveKill.*'
