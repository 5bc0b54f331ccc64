#!/usr/bin/env bash
# The lab scene: three equal cats dropped onto its floor clear as one match of three, while a
# white cat beside them rests where it landed, as the trace and its pieces lines show; the
# same script gives the same trace on every run.
. "$(dirname "$0")/common.sh"
cp "$src/tests/cli/lab_match.jsonl" "$tmp/script.jsonl"
echo '{"t":0.1,"spawn":"cat01_white","x":4,"y":-6}' >> "$tmp/script.jsonl"

for run in a b; do
  timeout 120 "$bin" --headless --scene Lab --script "$tmp/script.jsonl" --seconds 5 --data-dir "$tmp/data" \
    --trace-pieces 60 --trace - > "$tmp/$run" 2> "$tmp/err" || fail "run $run exit $?: $(cat "$tmp/err")"
  [ "$(grep -c '"ev":"Cancel","i":0}' "$tmp/$run")" -eq 1 ] || fail "run $run: not one match of three"
  [ "$(grep -c '"ev":"Disappear"' "$tmp/$run")" -eq 3 ] || fail "run $run: not three pieces vanished"
  [ "$(grep -c '"ev":"remove","name":"cat00_black(Clone)"' "$tmp/$run")" -eq 3 ] || fail "run $run: black cats left"
  # Nothing drops in the lab: only the four spawned pieces ever appear.
  [ "$(grep -c '"ev":"copy"' "$tmp/$run")" -eq 4 ] || fail "run $run: pieces other than the spawned ones"
  # The last pieces line: the white cat alone, at rest on the floor (top at -8, body radius 0.75).
  last=$(grep '"ev":"pieces"' "$tmp/$run" | tail -1)
  echo "$last" | grep -q '"n":1,"pieces":\[{"name":"cat01_white(Clone)","x":4.0,"y":-7.2[0-9]*,"angle":0.0,"frozen":false,"burning":false}\]' ||
    fail "run $run: last pieces line: $last"
done
cmp -s "$tmp/a" "$tmp/b" || fail "two runs of one script differ"
echo "lab ok"
