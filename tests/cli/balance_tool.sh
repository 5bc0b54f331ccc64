#!/usr/bin/env bash
# The balance tool: bad input and an output it could not write are one line and exit 2 before
# any trial runs; a sweep says how many workers it uses (by default the cores it may run on)
# and names each file it wrote.
. "$(dirname "$0")/common.sh"
balance=$(dirname "$bin")/catseesaw-balance
[ -x "$balance" ] || fail "no $balance"
cd "$tmp" || fail "cd"

: > "$tmp/file"
tiny=(--levels 1 --seeds 1 --players idle --cap 2 --attempts 1)
for bad in "--levels 0" "--levels 3-1" "--players nobody" "--no-such-flag" "--jobs 0" "--human-looks 0" \
  "--json $tmp/none/a.json" "--chart $tmp" "--replays $tmp/file"; do
  # shellcheck disable=SC2086
  "$balance" "${tiny[@]}" $bad > out 2> err; rc=$?
  [ $rc -eq 2 ] || fail "$bad: exit $rc, wanted 2 ($(cat err))"
  [ "$(wc -l < err)" -eq 1 ] || fail "$bad: wanted one line, got: $(cat err)"
  grep -q 'trials' err && fail "$bad: the sweep ran before the check"
done
[ -e "$tmp/none" ] && fail "a bad --json made its folder"

taskset -c 0 "$balance" "${tiny[@]}" --json a.json --chart c.png > out 2> err || fail "sweep exit $? ($(cat err))"
grep -qx '1 trials, 1 at a time' err || fail "one core, yet: $(head -1 err)"
grep -qx 'wrote a.json (the table and 1 trials as JSON)' out || fail "json not reported: $(tail -2 out)"
grep -qx 'wrote c.png (the pass rate over 1 levels, 1 players, as PNG)' out || fail "chart not reported: $(tail -2 out)"
[ "$(head -c 8 c.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "c.png is not a PNG"
grep -q '"player": "idle"' a.json || fail "a.json holds no trial"
# A trial that failed keeps its attempts' records, which the game plays back as they went.
"$balance" --levels 1 --seeds 1 --players idle --cap 120 --attempts 1 --replays kept > out 2> err ||
  fail "replays sweep exit $? ($(cat err))"
grep -q '^ *1 idle *0/1' out || fail "idle passed level 1 seed 1, so nothing to keep: $(cat out)"
record=$(ls kept/level1-idle-seed1/attempt-*.replay 2> /dev/null | head -1)
[ -n "$record" ] || fail "no record kept: $(find kept)"
"$bin" --headless --replay "$record" --verify > out 2> err || fail "the kept record does not replay: $(cat out err)"
grep -q 'replay: failed' out || fail "the kept record is not the failed attempt: $(cat out)"
echo ok
