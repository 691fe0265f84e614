#!/usr/bin/env bash
# Usage: scripts/fuzz.sh SECONDS [JOBS]
# Builds the fuzz targets with clang (in build-fuzz) and runs every one of them
# for SECONDS each, JOBS at a time (default: one a core). Unlike CI's short
# smoke run, each target's corpus is kept in build-fuzz/corpus/NAME and grows
# from run to run; a crash is written as build-fuzz/fuzz/NAME-crash-* and the
# target's log as build-fuzz/fuzz/NAME.log.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: scripts/fuzz.sh SECONDS [JOBS]" >&2
  exit 2
fi
seconds=$1
jobs=${2:-$(nproc)}
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.cache/ccache}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRD_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j "$jobs"
scripts/fuzz-smoke.sh build-fuzz "$seconds" "$jobs" build-fuzz/corpus
