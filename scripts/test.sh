#!/usr/bin/env bash
# Installs what is needed, checks the formatting, runs clang-tidy, builds everything
# with warnings as errors under AddressSanitizer and UndefinedBehaviorSanitizer, runs
# every test, then builds the fuzz targets with clang and gives each a short smoke run.
# Each step prints the time it starts at, so a step that grows slow shows in the log.
set -euo pipefail
cd "$(dirname "$0")/.."
step() { echo "== ${SECONDS}s: $*"; }

scripts/install-deps.sh

jobs=$(nproc)
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.cache/ccache}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Tests never open a real window or sound device.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Formatting is checked first: it takes seconds and a misformatted file fails the run.
step "format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

step "sanitizer build: configure"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRD_WERROR=ON -DVRD_SANITIZE=ON
# clang-tidy needs only the compile commands the configure step writes, so it runs before
# the build; .clang-tidy makes every finding an error.
step "clang-tidy"
run-clang-tidy -p build-test -j "$jobs" -quiet "^$PWD/(engine|platform|app|tools|installer)/"
step "sanitizer build"
cmake --build build-test -j "$jobs"
step "tests"
(cd build-test && ctest --output-on-failure -j "$jobs")

# The demo's scripts must lint clean: nothing they name is missing, no text is lost.
step "lint"
build-test/tools/vrdtool/vrdtool lint build-test/demo/game

step "demo playthroughs"
# Headless runs take no instance lock, so a game being played meanwhile (or another checkout's
# tests) does not turn them away.
# The demo game must pack and play through headless without getting stuck.
build-test/app/vrd --headless --game-dir build-test/demo/game \
  --config build-test/demo-settings.ini --click-every 200 --run-ms 600000 \
  --dump-state build-test/demo-state.json
# The second opening choice shows every transition before the story.
build-test/app/vrd --headless --game-dir build-test/demo/game \
  --config build-test/demo-settings-2.ini --click-every 1500 --choose 2 --run-ms 600000 \
  --dump-state build-test/demo-state-2.json
echo "demo played through headless"

step "fuzz build"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRD_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j "$jobs"
step "fuzz smoke runs"
scripts/fuzz-smoke.sh build-fuzz "${FUZZ_SECONDS:-15}" "$jobs"
step "done"
