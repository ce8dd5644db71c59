#!/usr/bin/env bash
# Builds the whole fuzz preset (clang, so the tree keeps building with it) and runs each libFuzzer
# target for a bounded time, seeded with the committed inputs in fuzz/corpus/<target>: the save
# file reader, the save's JSON form, machine tables, config.txt and sandbox.json.
# Fails on any crash, hang (-timeout) or runaway allocation (-rss_limit_mb).
set -euo pipefail
cd "$(dirname "$0")/../.."
# Seconds per target; the save reader, the oldest and most exposed, gets twice as long.
seconds="${SLOTS_FUZZ_SECONDS:-30}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
run() {
  local target="$1" time="$2" max_len="$3"
  local work="build/fuzz/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  echo "fuzz $target for ${time}s"
  # New inputs go to the build tree; the committed seeds are only read.
  build/fuzz/fuzz/fuzz_"$target" -max_total_time="$time" -rss_limit_mb=512 -timeout=5 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "fuzz/corpus/$target" \
    2>"$work/fuzz.log" || { tail -50 "$work/fuzz.log"; exit 1; }
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/fuzz.log" || true
}
run save_reader $((seconds * 2)) 16384
run save_json "$seconds" 16384
run machine_table "$seconds" 65536
run config_settings "$seconds" 8192
run sandbox_settings "$seconds" 16384
