#!/usr/bin/env bash
# Three cats of one kind stacked on the sandbox floor clear as one match of three: one
# Cancel with code 0 and three Disappear events, and the same trace on every run.
. "$(dirname "$0")/common.sh"
script="$src/tests/cli/three_cats.jsonl"

for run in a b; do
  "$bin" --headless --scene Sandbox --script "$script" --seconds 20 --trace - > "$tmp/$run" || fail "run $run exit $?"
  cancels=$(grep -c '"ev":"Cancel"' "$tmp/$run")
  zeros=$(grep -c '"ev":"Cancel","i":0}' "$tmp/$run")
  gone=$(grep -c '"ev":"Disappear","x":[-0-9.e]*,"y":[-0-9.e]*,"z":[-0-9.e]*,"b":false}' "$tmp/$run")
  all=$(grep -c '"ev":"Disappear"' "$tmp/$run")
  [ "$cancels" -eq 1 ] || fail "run $run: $cancels Cancel events, wanted 1"
  [ "$zeros" -eq 1 ] || fail "run $run: the Cancel is not code 0: $(grep '"ev":"Cancel"' "$tmp/$run")"
  [ "$all" -eq 3 ] || fail "run $run: $all Disappear events, wanted 3"
  [ "$gone" -eq 3 ] || fail "run $run: Disappear payloads: $(grep '"ev":"Disappear"' "$tmp/$run")"
  removed=$(grep -c '"ev":"remove","name":"cat00_black(Clone)"' "$tmp/$run")
  [ "$removed" -eq 3 ] || fail "run $run: $removed cats removed, wanted 3"
  # The Cancel comes after two of the Disappear events and before the third.
  order=$(grep -o '"ev":"\(Cancel\|Disappear\)"' "$tmp/$run" | tr -d '\n')
  [ "$order" = '"ev":"Disappear""ev":"Disappear""ev":"Cancel""ev":"Disappear"' ] || fail "run $run: order $order"
done
cmp -s "$tmp/a" "$tmp/b" || fail "two runs of one script differ"
echo "ok"
