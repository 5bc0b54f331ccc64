#!/usr/bin/env bash
# The runner's wall clock: --clock sets the UTC time the game sees (the store's day turns at
# 16:00 UTC), --utc-offset its local time (a grown cover cat sleeps on the title from 23:00 to
# 8:00 local time).
. "$(dirname "$0")/common.sh"

# A video watched in the store stamps the store day into the save.
store_day() {
  rm -rf "$tmp/store"
  "$bin" --headless --scene Boot --fast-boot --seconds 15 --data-dir "$tmp/store" --clock "$1" \
    --script "$src/tests/cli/store_video.jsonl" --trace "$tmp/store.trace" 2> "$tmp/err" ||
    fail "store run at $1: exit $?: $(cat "$tmp/err")"
  python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['storeTime'])" "$tmp/store/Save/catseesaw.json"
}
while read -r clock want; do
  got=$(store_day "$clock")
  [ "$got" = "$want" ] || fail "--clock $clock: store day $got, want $want"
done <<TABLE
2027-03-01T10:00:00Z 545
2027-03-01T15:59Z 545
2027-03-01T16:00:00Z 546
2028-03-01T16:00:00Z 912
TABLE

if ! "$bin" --help | grep -q -- --offscreen; then
  echo "wall clock ok (the cover cat needs --offscreen, skipped)"
  exit 0
fi
# The cover cat, grown, at 16:00 UTC and the offset's local hour: asleep or awake, as drawn.
python3 - "$tmp/cat/Save" <<'EOF'
import json, os, sys
os.makedirs(sys.argv[1])
z = [0] * 20
json.dump({"level": 1, "food": 0, "fail": 0, "paper": 0, "fatcat": 1, "unlockedhome": 1,
           "unlockedpaper": 0, "musicOn": True, "soundOn": True, "grows": [100000] + z[1:],
           "times": z, "feeds": z, "storeTime": 0, "reward": 0, "mode": False, "maxScore": 0,
           "interval": 1.8}, open(sys.argv[1] + "/catseesaw.json", "w"), indent=4)
EOF
for offset in 0 6 7 8 -8 -9; do
  rm -rf "$tmp/run" && cp -r "$tmp/cat" "$tmp/run"
  "$bin" --offscreen --scene Start --seconds 1.5 --data-dir "$tmp/run" --clock 2027-03-01T16:00:00Z \
    --utc-offset "$offset" --width 180 --height 400 --screenshot "1.5:$tmp/cover$offset.png" \
    > /dev/null 2> "$tmp/err" || fail "cover cat at offset $offset: exit $?: $(cat "$tmp/err")"
done
same() { cmp -s "$tmp/cover$1.png" "$tmp/cover$2.png"; }
same 0 6 || fail "awake at 16:00 and at 22:00 local differ"
same 7 8 || fail "asleep at 23:00 and at 00:00 local differ"
same 8 -9 || fail "asleep at 00:00 and at 07:00 local differ"
same 0 -8 || fail "awake at 16:00 and at 08:00 local differ"
same 6 7 && fail "the cover cat does not fall asleep at 23:00 local"
echo "wall clock ok"
