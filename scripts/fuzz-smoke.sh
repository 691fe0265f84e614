#!/usr/bin/env bash
# Runs every fuzz target in BUILD_DIR for SECONDS each, starting from its seed
# corpus (fuzz/corpus/NAME). Without CORPUS_ROOT the run works in a scratch copy
# so the committed seeds stay as they are; with it, each target's corpus lives
# in CORPUS_ROOT/NAME (made from the seeds the first time) and grows from run to
# run. Each target is one process on one core, so JOBS of them (default: one a
# core) run at once. FUZZ_MAX_LEN (default 4096) caps the length of an input.
set -euo pipefail
build_dir=$1
seconds=${2:-15}
jobs=${3:-$(nproc)}
corpus_root=${4:-}
max_len=${FUZZ_MAX_LEN:-4096}
root=$(cd "$(dirname "$0")/.." && pwd)
# The one leak suppressed is libvorbisfile's own (see the file).
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

fuzz_one() {
  local fuzzer=$1 name work
  name=$(basename "$fuzzer")
  name=${name#fuzz_}
  if [ -n "$corpus_root" ]; then
    work=$corpus_root/$name
    mkdir -p "$work"
  else
    work=$(mktemp -d)
  fi
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -r "$root/fuzz/corpus/$name/." "$work/"
  fi
  echo "fuzzing $name for ${seconds}s"
  local status=0
  "$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
      -artifact_prefix="$build_dir/fuzz/$name-" "$work" 2>"$build_dir/fuzz/$name.log" || status=1
  [ -n "$corpus_root" ] || rm -rf "$work"
  if [ "$status" -ne 0 ]; then
    echo "fuzz target $name failed; see $build_dir/fuzz/$name.log"
    tail -40 "$build_dir/fuzz/$name.log"
    return 1
  fi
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
