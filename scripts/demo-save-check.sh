#!/usr/bin/env bash
# Quick-saves the demo with the Q key at three awkward moments - while a
# choice waits, inside a called script (the transitions showcase) and in
# full-screen text - then loads each save in a fresh headless run, checks
# that play resumes where it was saved, and plays on to the end from there.
# usage: scripts/demo-save-check.sh VRD GAME_DIR
set -euo pipefail
vrd=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play() {
  "$vrd" --headless --game-dir "$game" --run-ms 600000 "$@"
}

# A first run finds when the moments come (runs replay exactly) and how a
# whole playthrough ends.
# The title's first choice starts the story; its answers, then ゲーム終了 at the title.
answers=1,1,1,4
play --config "$work/find.ini" --save-dir "$work/find" --click-every 200 --choose "$answers" \
  --trace "$work/find.tsv" --dump-state "$work/find.json"
moment() {  # SCRIPT LINE-PATTERN [FROM]: the virtual time at which the line first runs (from FROM ms)
  awk -F'\t' -v script="$1" -v pattern="$2" -v from="${3:-0}" \
    'toupper($2) == script && $4 ~ pattern && $1 + 0 >= from + 0 { print $1; exit }' "$work/find.tsv"
}

# NAME TIME LEFT SCRIPT LINE-PATTERN [S-INDEX VALUE]: Q at TIME saves slot 99; a run
# that loads it first runs a line of SCRIPT matching LINE-PATTERN (and holds
# VALUE in that system value), and play from the save, answering the choices
# LEFT, reaches the same end.
check() {
  local name=$1 at=$2 left=$3 script=$4 pattern=$5 saves="$work/$1"
  shift
  play --config "$work/$name.ini" --save-dir "$saves" --click-every 200 --choose "$answers" \
    --keys "$at:Q" >/dev/null
  if [ ! -f "$saves/save99.dat" ]; then
    echo "demo save check ($name): Q at $at ms saved nothing"
    return 1
  fi
  play --config "$work/$name.ini" --save-dir "$saves" --load-slot 99 --run-ms 2000 ${load_clicks:-} \
    --trace "$work/$name.tsv" --dump-state "$work/$name.json"
  local first
  first=$(head -n 1 "$work/$name.tsv")
  if ! awk -F'\t' -v script="$script" -v pattern="$pattern" \
      'toupper($2) == script && $4 ~ pattern { found = 1 } END { exit !found }' <<<"$first"; then
    echo "demo save check ($name): after loading, the first line run is: $first"
    return 1
  fi
  if [ $# -ge 6 ] && ! python3 -c 'import json, sys
sys.exit(json.load(open(sys.argv[1]))["S"][int(sys.argv[2])] != int(sys.argv[3]))' \
      "$work/$name.json" "$5" "$6"; then
    echo "demo save check ($name): after loading, S$5 is not $6"
    return 1
  fi
  play --config "$work/$name.ini" --save-dir "$saves" --load-slot 99 --click-every 200 \
    --choose "$left" --dump-state "$work/$name-end.json"
  if ! python3 -c 'import json, sys
ends = [json.load(open(f)) for f in sys.argv[1:]]
keys = ["ScriptName", "ScriptPos", "ScriptRunning", "WaitKind", "ChoiceWait"]
sys.exit(any(ends[0][k] != ends[1][k] for k in keys))' "$work/find.json" "$work/$name-end.json"; then
    echo "demo save check ($name): play from the save did not end where a whole playthrough ends"
    return 1
  fi
  echo "demo save check ($name): saved at $at ms, loaded, played to the end"
}

# The runner answers a choice at the next pass after it appears: the key comes just before.
# The title's own choice cannot be saved at (saving is barred there): the story's first one.
story=$(moment MAIN '^\*gameinit')
check choice $(($(moment MAIN '^\*select' "$story") + 5)) 1,1,4 MAIN '^\*select'
# Saved at a page wait, the loaded game runs its next line only after a click.
load_clicks="--click-every 200" check called $(($(moment PROMISE '^~') + 60)) 1,4 PROMISE '.'
check full-text $(($(moment MAIN '^\*mode 1') + 200)) 4 MAIN '.' 150 1
