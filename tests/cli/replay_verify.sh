#!/usr/bin/env bash
# An attempt recorded by the runner plays again to the same end: level 1 tilted to its pass,
# level 30 (fire balls) to its fail, and level 12's second attempt of its visit, once retried
# from the fail panel and once revived by a video watched to the end (the reward comes from
# the record, not from a scripted ad). --verify says so and exits 0; a record changed in its outcome is told
# apart (exit 1), and a damaged or foreign one is refused with one line (exit 2). A replay
# leaves the player's save alone.
. "$(dirname "$0")/common.sh"
record_attempts

for c in pass:passed fail:failed retry:failed revive:failed; do
  r=${c%%:*}
  out=$("$bin" --headless --replay "$tmp/$r.replay" --verify 2>/dev/null) || fail "$r: --verify exit $?: $out"
  case "$out" in "replay: ${c#*:}, food "*", frame "*" (as recorded)") ;; *) fail "$r: said '$out'" ;; esac
done
# The same attempt drawn offscreen ends the same way.
"$bin" --offscreen --width 270 --height 600 --replay "$tmp/pass.replay" --verify >/dev/null 2>&1 ||
  fail "offscreen replay does not verify"

# The last byte is the food (zigzag, one byte for small amounts): another food is not the attempt.
python3 - "$tmp/fail.replay" "$tmp/other.replay" <<'PY'
import sys
b = bytearray(open(sys.argv[1], 'rb').read())
if b[-1] < 0x7e: b[-1] += 2
else: b[-1] -= 2
open(sys.argv[2], 'wb').write(b)
PY
out=$("$bin" --headless --replay "$tmp/other.replay" --verify 2>/dev/null)
[ $? -eq 1 ] || fail "a changed outcome verified: $out"
case "$out" in *"; recorded: failed, food "*) ;; *) fail "changed outcome: said '$out'" ;; esac

# Refused: cut, another version, not a replay, missing; one line, exit 2.
head -c 20 "$tmp/pass.replay" > "$tmp/cut.replay"
{ printf 'CATREPLAY\x07'; tail -c +11 "$tmp/pass.replay"; } > "$tmp/v7.replay"
printf '{"level": 3}\n' > "$tmp/json.replay"
for c in "cut:ends inside" "v7:format version 7, this build plays version 2" "json:not a replay" "none:not a readable file"; do
  f=${c%%:*}; want=${c#*:}
  err=$("$bin" --headless --replay "$tmp/$f.replay" --verify 2>&1 >/dev/null)
  rc=$?
  [ $rc -eq 2 ] || fail "$f: exit $rc"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$f: more than one line: $err"
  case "$err" in *"$want"*) ;; *) fail "$f: said '$err'" ;; esac
done

# The player's save (the default data folder) is not where a replay plays.
export XDG_DATA_HOME="$tmp/home"
mkdir -p "$XDG_DATA_HOME/catseesaw/Save"
cp "$src/docs/make/saves/level13.json" "$XDG_DATA_HOME/catseesaw/Save/catseesaw.json"
"$bin" --headless --replay "$tmp/pass.replay" >/dev/null 2>&1 || fail "replay exit $?"
cmp -s "$src/docs/make/saves/level13.json" "$XDG_DATA_HOME/catseesaw/Save/catseesaw.json" || fail "the save changed"
[ ! -e "$XDG_DATA_HOME/catseesaw/Replays" ] || fail "the replay kept an attempt in the player's folder"
echo "ok"
