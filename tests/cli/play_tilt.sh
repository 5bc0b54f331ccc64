#!/usr/bin/env bash
# Level 1 of the Play scene from a fresh save: cats drop down the three lanes, and a finger
# tilting the plank (scenes/Play.tilt.jsonl) brings three matches and the pass, with the food
# saved; the same seed and script give the same trace on every run.
. "$(dirname "$0")/common.sh"
script="$src/scenes/Play.tilt.jsonl"

for run in a b; do
  mkdir -p "$tmp/data"
  rm -rf "$tmp/data/"*
  "$bin" --headless --scene Play --seed 1 --seconds 120 --data-dir "$tmp/data" --script "$script" --trace - > "$tmp/$run" ||
    fail "run $run exit $?"
  grep -q '"ev":"level","level":1,"target":120,"mode":"normal"' "$tmp/$run" || fail "run $run: no level 1 begin"
  drops=$(grep -c '"ev":"copy","name":"cat0[012]_[a-z]*(Clone)","x":\(-4.22\|-0.02\|4.16\),"y":6.7' "$tmp/$run")
  [ "$drops" -ge 15 ] || fail "run $run: $drops drops down the lanes"
  matches=$(grep -c '"ev":"Cancel"' "$tmp/$run")
  [ "$matches" -ge 3 ] || fail "run $run: $matches matches"
  grep -q '"ev":"pass","level":1' "$tmp/$run" || fail "run $run: level 1 not passed"
  grep -q '"ev":"save"' "$tmp/$run" || fail "run $run: nothing saved"
  food=$(grep -o '"food": *[0-9]*' "$tmp/data/Save/catseesaw.json" | grep -o '[0-9]*$')
  [ "$food" -ge 120 ] || fail "run $run: food $food in the save"
done
cmp -s "$tmp/a" "$tmp/b" || fail "two runs of one script differ"
echo "ok"
