#!/usr/bin/env bash
# Runs every fuzz target in BUILD_DIR for SECONDS each, starting from its seed
# corpus (fuzz/corpus/NAME) in a scratch copy so the committed seeds stay as they are.
# Each target is one process on one core, so JOBS of them (default: one a core) run at once.
set -euo pipefail
build_dir=$1
seconds=${2:-15}
jobs=${3:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)

fuzz_one() {
  local fuzzer=$1 name work
  name=$(basename "$fuzzer")
  name=${name#fuzz_}
  work=$(mktemp -d)
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -r "$root/fuzz/corpus/$name/." "$work/"
  fi
  echo "fuzzing $name for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -artifact_prefix="$build_dir/fuzz/$name-" "$work" 2>"$build_dir/fuzz/$name.log"; then
    echo "fuzz target $name failed; see $build_dir/fuzz/$name.log"
    tail -40 "$build_dir/fuzz/$name.log"
    rm -rf "$work"
    return 1
  fi
  rm -rf "$work"
}

status=0
running=0
for fuzzer in "$build_dir"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$fuzzer" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
