#!/usr/bin/env bash
# Watching a scripted run: --offscreen plays a script exactly as the headless runner does (the
# same trace, byte for byte, with no display at all), and --record writes its frames as PNG
# files at the asked rate.
. "$(dirname "$0")/common.sh"
if ! "$bin" --help | grep -q -- --offscreen; then
  echo "offscreen: this build draws nothing, skipped"
  exit 0
fi
run() {
  rm -rf "$tmp/data"
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$bin" "$@" --scene Lab --script "$src/tests/cli/lab_match.jsonl" \
    --seconds 2 --data-dir "$tmp/data" --trace-pieces 30 < /dev/null
}
run --headless --trace "$tmp/headless" 2> "$tmp/err" || fail "headless exit $?: $(cat "$tmp/err")"
run --offscreen --width 180 --height 400 --record "$tmp/rec" --record-fps 20 --trace "$tmp/offscreen" \
  2> "$tmp/err" || fail "offscreen exit $?: $(cat "$tmp/err")"
grep -q '"ev":"Cancel"' "$tmp/headless" || fail "the script did not play: $(head -5 "$tmp/headless")"
cmp -s "$tmp/headless" "$tmp/offscreen" ||
  fail "offscreen and headless traces differ: $(diff "$tmp/headless" "$tmp/offscreen" | head -6)"

# Two seconds at 20 frames a second: frames at 0, 0.05, ... 2.0, numbered from 0, each a PNG of
# the asked size.
grep -q "recording: 41 frames in '$tmp/rec'" "$tmp/err" || fail "no report of 41 frames: $(cat "$tmp/err")"
[ "$(ls "$tmp/rec" | wc -l)" -eq 41 ] || fail "frames written: $(ls "$tmp/rec" | wc -l)"
python3 - "$tmp/rec" <<'EOF' || fail "the frames are not 180 x 400 PNG files"
import struct, sys
for i in range(41):
    with open(f"{sys.argv[1]}/frame{i:05d}.png", "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", i
    assert struct.unpack(">II", head[16:24]) == (180, 400), (i, struct.unpack(">II", head[16:24]))
EOF
# The frames follow the run: the empty lab first, the three cats at 0.2 s.
cmp -s "$tmp/rec/frame00000.png" "$tmp/rec/frame00004.png" && fail "the recording shows a still picture"

# A folder that holds an earlier recording's frames is refused: they would mix with the new ones.
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --offscreen --scene Lab --seconds 1 --data-dir "$tmp/data" \
  --record "$tmp/rec" > /dev/null 2> "$tmp/err"; rc=$?
[ $rc -eq 2 ] && grep -q "^catseesaw: --record '$tmp/rec' already holds recorded frames" "$tmp/err" ||
  fail "record over a recording: exit $rc, $(cat "$tmp/err")"
[ "$(ls "$tmp/rec" | wc -l)" -eq 41 ] || fail "the earlier recording was touched"

# A recording folder that cannot be made ends the run before it starts.
touch "$tmp/file"
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --offscreen --scene Lab --seconds 1 --data-dir "$tmp/data" \
  --record "$tmp/file/rec" > /dev/null 2> "$tmp/err"; rc=$?
[ $rc -eq 2 ] && grep -q "^catseesaw: --record '$tmp/file/rec' is not a folder that can be made" "$tmp/err" ||
  fail "record under a file: exit $rc, $(cat "$tmp/err")"
# Output that cannot be written, or a font that cannot draw, ends the run with exit 2.
printf 'not a font' > "$tmp/garbage.ttf"
while IFS='|' read -r what args want; do
  [ -n "$what" ] || continue
  # shellcheck disable=SC2086
  eval "set -- $args"
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$bin" --offscreen --scene Lab --seconds 0.5 \
    --data-dir "$tmp/data" "$@" > /dev/null 2> "$tmp/err" < /dev/null; rc=$?
  [ $rc -eq 2 ] && grep -q -- "$want" "$tmp/err" || fail "$what: exit $rc, $(cat "$tmp/err")"
done <<TABLE
screenshot to a full disk|--screenshot 0.2:/dev/full|screenshot '/dev/full' not written (No space left on device)
screenshot into a missing folder|--screenshot 0.2:$tmp/none/shot.png|not written (No such file or directory)
missing font|--font $tmp/none.ttf|--font '$tmp/none.ttf' cannot be used (No such file or directory)
font that is a folder|--font $tmp/rec|cannot be used (a folder, not a font file)
font that is not a font|--font $tmp/garbage.ttf|cannot be used (not a font SDL_ttf can open
TABLE
echo "offscreen watch ok"
