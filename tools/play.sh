#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target slots -j"$(nproc)"
exec build/release/app/slots/slots "$@"
