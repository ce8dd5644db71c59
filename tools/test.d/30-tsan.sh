#!/usr/bin/env bash
# Runs the tests that start threads (files named *ThreadTests.cpp, labelled "threads") under the
# thread sanitizer: the engine's, the game's and the art's (drawn on worker threads). Only their
# three programs and the libraries they need are built.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$(nproc)"
ctest --preset tsan -j"$(nproc)"
