#!/usr/bin/env bash
# Installs what is needed, builds the engine and the demo game, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRD_TESTS=OFF -DVRD_BENCH=OFF
cmake --build build-release --target vrd demo_game
# The manual pages (vrd(6), vrdtool(1)) go where man finds them for this user.
cmake --install build-release --component man --prefix "$HOME/.local" >/dev/null
exec build-release/app/vrd --game-dir build-release/demo/game "$@"
