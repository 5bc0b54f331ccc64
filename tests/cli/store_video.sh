#!/usr/bin/env bash
# From the boot scene to the store: a video watched to the end pays 5000 cat food and is saved;
# a skipped one pays nothing; the same run twice gives the same trace.
. "$(dirname "$0")/common.sh"
for run in a b; do
  "$bin" --headless --scene Boot --fast-boot --seconds 15 --data-dir "$tmp/$run" \
    --script "$src/tests/cli/store_video.jsonl" --trace "$tmp/$run.trace" || fail "run $run exit $?"
done
# The two runs save into folders of their own; apart from that path, the traces are the same.
sed "s#$tmp/a/#DIR/#g" "$tmp/a.trace" > "$tmp/a.norm"
sed "s#$tmp/b/#DIR/#g" "$tmp/b.trace" > "$tmp/b.norm"
cmp -s "$tmp/a.norm" "$tmp/b.norm" || fail "two runs differ"
[ "$(grep -c '"ev":"GetAdnReward"' "$tmp/a.trace")" -eq 1 ] || fail "want exactly one reward (watched, then skipped)"
grep -q 'OnSkippedVideo' "$tmp/a.trace" || fail "the second video was not skipped"
food=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['food'])" "$tmp/a/Save/catseesaw.json")
[ "$food" = "5000" ] || fail "saved food is $food, want 5000"
echo "store video ok"
