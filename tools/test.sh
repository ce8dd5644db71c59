#!/usr/bin/env bash
# Installs what is missing, builds the debug preset (warnings are errors) and runs every test.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs="$(nproc)"
cmake --preset debug >/dev/null
cmake --build --preset debug -j"$jobs"
ctest --preset debug -j"$jobs"

# Extra steps (fuzzing and the like) live in tools/test.d and run in name order.
for step in tools/test.d/*.sh; do
  [ -e "$step" ] || continue
  echo "== $step"
  bash "$step"
done
