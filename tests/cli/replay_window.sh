#!/usr/bin/env bash
# A replay watched in the window ends as --verify says: the window's own loop (real time,
# drawing at the screen's pace, here on SDL's dummy video driver and sped up) steps the game
# on the recorded frames, so its trace is the headless replay's byte for byte. Attempts: a
# pass, a fail, a retry's and a revive's second attempt (recorded by the runner, every frame
# one 60th), and one the window itself recorded in real time, whose frames have the lengths a
# real clock gave them.
. "$(dirname "$0")/common.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
record_attempts

# The window, left alone at level 1 until its first attempt is kept: real frame lengths. On a
# quiet machine its paced frames may all come out one 60th on the tick grid, so it is held
# still for a moment once a second, as a stall (a dragged window) holds it: those frames are
# long and uneven whatever the machine's load.
rm -rf "$tmp/win"
"$bin" --scene Play --seconds 600 --data-dir "$tmp/win" >/dev/null 2>&1 &
pid=$!
for i in $(seq 3000); do
  [ -e "$tmp/win/Replays/attempt-00000000.replay" ] && break
  kill -0 "$pid" 2>/dev/null || break
  if [ $((i % 5)) -eq 0 ]; then
    kill -STOP "$pid" 2>/dev/null
    sleep 0.037
    kill -CONT "$pid" 2>/dev/null
  fi
  sleep 0.2
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
cp "$tmp/win/Replays/attempt-00000000.replay" "$tmp/real.replay" || fail "the window kept no attempt"

for r in pass fail retry revive real; do
  want=$("$bin" --headless --replay "$tmp/$r.replay" --verify 2>/dev/null) || fail "$r: --verify exit $?: $want"
  rm -rf "$tmp/play"
  "$bin" --headless --replay "$tmp/$r.replay" --data-dir "$tmp/play" --trace "$tmp/$r.headless" >/dev/null 2>&1 ||
    fail "$r: headless replay exit $?"
  rm -rf "$tmp/play"
  got=$("$bin" --replay "$tmp/$r.replay" --replay-speed 16 --verify --data-dir "$tmp/play" \
    --trace "$tmp/$r.window" 2>/dev/null) || fail "$r: window replay exit $?: $got"
  [ "$got" = "$want" ] || fail "$r: the window said '$got', --verify '$want'"
  cmp -s "$tmp/$r.headless" "$tmp/$r.window" ||
    fail "$r: the window's trace parts from the headless one: $(diff "$tmp/$r.headless" "$tmp/$r.window" | head -4)"
done
# The window's real frames are not all one 60th: otherwise the last case proves nothing new.
python3 - "$tmp/real.headless" <<'PY' || fail "the window's attempt has even frames only"
import json, sys
off = [t for t in (json.loads(l)["rt"] for l in open(sys.argv[1])) if abs(t * 60 - round(t * 60)) > 1e-4]
sys.exit(0 if off else 1)
PY

# A speed is for the window's replay only.
for args in "--replay-speed 2" "--headless --replay $tmp/pass.replay --replay-speed 2" \
            "--replay $tmp/pass.replay --replay-speed 0" "--replay $tmp/pass.replay --replay-speed 17"; do
  # shellcheck disable=SC2086
  "$bin" $args >/dev/null 2>&1
  [ $? -eq 2 ] || fail "'$args' was not refused"
done
echo "ok"
