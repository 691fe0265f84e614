#!/usr/bin/env bash
# Runs every fuzz target in BUILD_DIR for SECONDS each, starting from its seed
# corpus (fuzz/corpus/NAME) in a scratch copy so the committed seeds stay as they are.
set -euo pipefail
build_dir=$1
seconds=${2:-15}
root=$(cd "$(dirname "$0")/.." && pwd)

status=0
for fuzzer in "$build_dir"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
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
    status=1
  fi
  rm -rf "$work"
done
exit $status
