#!/usr/bin/env bash
# Fuzzes the save file reader for a bounded time, seeded with files BinaryFormatter wrote.
# Fails on any crash, hang (-timeout) or runaway allocation (-rss_limit_mb).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${SLOTS_FUZZ_SECONDS:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target fuzz_save_reader
work="build/fuzz/save_reader"
mkdir -p "$work/corpus" "$work/artifacts"
# New inputs go to the build tree; the committed seeds are only read.
build/fuzz/fuzz/fuzz_save_reader -max_total_time="$seconds" -rss_limit_mb=512 -timeout=5 -max_len=16384 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" fuzz/corpus/save_reader \
  2>"$work/fuzz.log" || { tail -50 "$work/fuzz.log"; exit 1; }
grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/fuzz.log" || true
