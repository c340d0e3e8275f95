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
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz/$name-" "$work" 2>&1 | grep -E "^(stat::number_of_executed_units|#[0-9]+ *DONE|==[0-9]+==ERROR|SUMMARY)" || true
  status=${PIPESTATUS[0]}
  rm -rf "$work"
  if [ "$status" -ne 0 ]; then echo "fuzz_$name found a fault (exit $status)"; exit 1; fi
done
