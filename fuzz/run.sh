#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for SECONDS seconds each (default 5) from its seed
# corpus; fails on the first finding. Usage: fuzz/run.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}
seconds=${2:-5}
for name in profile storage prefab remote_config crosspromo; do
  work=$(mktemp -d)
  cp fuzz/corpus/$name/* "$work"/ 2>/dev/null || true
  echo "== fuzz_$name for ${seconds}s"
  status=0
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz/$name-" "$work" >"$work.log" 2>&1 || status=$?
  grep -E "^stat::number_of_executed_units" "$work.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$work.log"
    echo "fuzz_$name found a fault (exit $status); the input is in $build/fuzz/$name-*"
    rm -rf "$work" "$work.log"
    exit 1
  fi
  rm -rf "$work" "$work.log"
done
