#!/usr/bin/env bash
# A failed level continues after the revive button's video is watched to the end.
. "$(dirname "$0")/common.sh"
"$bin" --headless --scene Play --seconds 0.5 --data-dir "$tmp/d" > /dev/null || fail "first run"
python3 - "$tmp/d/Save/catseesaw.json" <<'PY'
import json, sys
p = sys.argv[1]; d = json.load(open(p)); d["level"] = 12; d["fail"] = 0
json.dump(d, open(p, "w"), indent=4, ensure_ascii=False)
PY
"$bin" --headless --scene Play --seed 1 --seconds 50 --data-dir "$tmp/d" \
  --script "$src/tests/cli/revive_video.jsonl" --trace "$tmp/t" || fail "run exit $?"
grep -q '"ev":"fail","level":12' "$tmp/t" || fail "level 12 did not fail before the revive"
failed_at=$(grep -n '"ev":"fail"' "$tmp/t" | head -1 | cut -d: -f1)
reward_at=$(grep -n '"ev":"GetAdnReward"' "$tmp/t" | head -1 | cut -d: -f1)
[ -n "$reward_at" ] && [ "$reward_at" -gt "$failed_at" ] || fail "no reward after the failure"
tail -n +"$reward_at" "$tmp/t" | grep -q '"ev":"level","level":12' || fail "the level did not continue after the reward"
echo "revive video ok"
