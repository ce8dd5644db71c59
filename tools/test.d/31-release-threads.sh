#!/usr/bin/env bash
# Runs the tests that start threads (labelled "threads") in a release build too: optimised
# frames run far faster than a thread wakes, so orderings a debug build never meets show up
# here. Only their three programs and the libraries they need are built.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset release >/dev/null
cmake --build --preset release-threads -j"$(nproc)"
ctest --preset release-threads -j"$(nproc)"
