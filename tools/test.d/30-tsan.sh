#!/usr/bin/env bash
# Runs the tests that start threads (files named *ThreadTests.cpp, labelled "threads") under the
# thread sanitizer. Only their two programs and the libraries they need are built.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$(nproc)"
ctest --preset tsan -j"$(nproc)"
