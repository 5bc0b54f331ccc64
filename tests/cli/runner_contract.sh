#!/usr/bin/env bash
# The headless runner's command-line contract: same seed, same trace; bad input exits 2.
. "$(dirname "$0")/common.sh"

"$bin" --headless --scene Sandbox --seconds 30 --seed 1 --trace - > "$tmp/a" || fail "run 1 exit $?"
"$bin" --headless --scene Sandbox --seconds 30 --seed 1 --trace "$tmp/b" || fail "run 2 exit $?"
cmp -s "$tmp/a" "$tmp/b" || fail "two runs with one seed differ"
head -1 "$tmp/a" | grep -q '"ev":"scene","name":"Sandbox"' || fail "first line is not the scene"
tail -1 "$tmp/a" | grep -q '"ev":"end","frames":1800' || fail "last line is not the end: $(tail -1 "$tmp/a")"
grep -q '"ev":"copy"' "$tmp/a" || fail "no copies traced"
"$bin" --headless --scene Sandbox --seconds 30 --seed 2 --trace - > "$tmp/c" || fail "seed 2"
cmp -s "$tmp/a" "$tmp/c" && fail "another seed gave the same run"

# Bad input: one line naming the problem, exit 2, nothing run.
expect2() {
  local what=$1; shift
  "$@" > "$tmp/out" 2> "$tmp/err"; rc=$?
  [ $rc -eq 2 ] || fail "$what: exit $rc, wanted 2"
  [ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "$what: wanted one error line, got: $(cat "$tmp/err")"
  [ ! -s "$tmp/out" ] || fail "$what: ran anyway"
}
expect2 "unknown flag" "$bin" --headless --no-such-flag
expect2 "unknown scene" "$bin" --headless --scene NoSuchScene --seconds 1 --trace -
grep -q "the scenes are .*Lab.*Play" "$tmp/err" || fail "unknown scene does not list the scenes: $(cat "$tmp/err")"
expect2 "missing script" "$bin" --headless --scene Sandbox --script "$tmp/none.jsonl" --trace -

# Hostile input: each gives its one line and exit 2 at once, none hangs or crashes.
printf '{"t":0.1,"spawn":"cat00_black","x":0,"y":-3.4e38}\n' > "$tmp/far-y.jsonl"
printf '{"t":0.1,"spawn":"cat00_black","x":1e308,"y":0}\n' > "$tmp/far-x.jsonl"
printf '{"t":0.1,"touch":"down","space":"screen","x":5,"y":1e9}\n' > "$tmp/far-screen.jsonl"
python3 -c "print('{\"t\":1,\"tap\":' + '[' * 200000 + ']' * 200000 + '}')" > "$tmp/deep.jsonl"
printf '{"t":1,"tap":"a\0b"}\n' > "$tmp/nul.jsonl"
printf '{"t":-0.5,"key":"back"}\n' > "$tmp/neg-t.jsonl"
printf '{"t":1e999,"key":"back"}\n' > "$tmp/huge-t.jsonl"
printf '{"t":1,"touch":"down","id":4294967297,"x":0,"y":0}\n' > "$tmp/big-id.jsonl"
mkdir "$tmp/folder"
mkfifo "$tmp/fifo"
ln -s "$tmp/loop-b" "$tmp/loop-a"
ln -s "$tmp/loop-a" "$tmp/loop-b"
printf '{"t":0.1,"spawn":"no_such_piece","x":0,"y":0}\n' > "$tmp/unknown-spawn.jsonl"
printf '{"t":0.1,"ad":"bogus"}\n' > "$tmp/ad-bogus.jsonl"
printf '{"t":0.1,"ad":5}\n' > "$tmp/ad-number.jsonl"
printf '{"t":0.1,"touch":"down","x":1000.001,"y":0}\n' > "$tmp/just-beyond.jsonl"
printf '{"t":0.1,"x":NaN,"y":0,"spawn":"cat00_black"}\n' > "$tmp/nan.jsonl"
python3 -c "
for i in range(1001): print('{\"t\":1,\"spawn\":\"cat00_black\",\"x\":0,\"y\":0}')" > "$tmp/pile.jsonl"
run() { expect2 "$@"; }
while IFS='|' read -r what args want; do
  [ -n "$what" ] || continue
  # shellcheck disable=SC2086
  eval "set -- $args"
  [ -n "${VERBOSE:-}" ] && echo "$(date +%s.%N) $what" >&2
  timeout 60 "$bin" "$@" > "$tmp/out" 2> "$tmp/err" < /dev/null; rc=$?
  [ $rc -eq 2 ] || fail "$what: exit $rc, wanted 2 ($(head -c 300 "$tmp/err"))"
  [ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "$what: wanted one error line, got: $(head -c 600 "$tmp/err")"
  grep -q -- "$want" "$tmp/err" || fail "$what: the line does not say '$want': $(cat "$tmp/err")"
  [ "$(wc -c < "$tmp/err")" -lt 300 ] || fail "$what: an unreadable line: $(head -c 400 "$tmp/err")"
done <<TABLE
spawn at y -3.4e38|--headless --scene Play --script $tmp/far-y.jsonl --seconds 5 --trace -|line 1: "y" is -3.4e+38, beyond ±1000 world units
spawn at x 1e308|--headless --scene Play --script $tmp/far-x.jsonl --seconds 5 --trace -|line 1: "x" is 1e+308, beyond
touch far off screen|--headless --scene Play --script $tmp/far-screen.jsonl --seconds 5 --trace -|beyond ±100000 pixels
nested 200000 deep|--headless --scene Play --script $tmp/deep.jsonl --seconds 5 --trace -|nested deeper than 16
NUL in a line|--headless --scene Sandbox --script $tmp/nul.jsonl --trace -|a NUL byte
negative time|--headless --scene Sandbox --script $tmp/neg-t.jsonl --trace -|negative time
time beyond a double|--headless --scene Sandbox --script $tmp/huge-t.jsonl --trace -|line 1
finger id beyond int|--headless --scene Sandbox --script $tmp/big-id.jsonl --trace -|"id" must be an integer from 0
folder as script|--headless --scene Sandbox --script $tmp/folder --trace -|is a folder
a FIFO as script|--headless --scene Sandbox --script $tmp/fifo --trace -|is a pipe, not a regular file
a device as script|--headless --scene Sandbox --script /dev/zero --trace -|is a device, not a regular file
a symlink loop as script|--headless --scene Sandbox --script $tmp/loop-a --trace -|symbolic links
spawn of an unknown template|--headless --scene Lab --script $tmp/unknown-spawn.jsonl --trace -|no template is named "no_such_piece"
an unknown ad|--headless --scene Play --script $tmp/ad-bogus.jsonl --trace -|"ad" is "bogus"; it must be
an ad that is a number|--headless --scene Play --script $tmp/ad-number.jsonl --trace -|"ad" is 5; it must be
x just beyond the bound|--headless --scene Lab --script $tmp/just-beyond.jsonl --trace -|"x" is 1000.001, beyond
NaN in a script|--headless --scene Lab --script $tmp/nan.jsonl --trace -|invalid literal
a pile of spawns|--headless --scene Lab --script $tmp/pile.jsonl --trace -|more than 1000 spawns
seconds -0|--headless --scene Sandbox --seconds=-0|--seconds wants
trace to a full disk|--headless --scene Sandbox --seconds 2 --data-dir $tmp/data --trace /dev/full|No space left on device
trace into a folder|--headless --scene Sandbox --seconds 2 --trace $tmp/folder|cannot write trace
seconds nan|--headless --scene Sandbox --seconds nan|--seconds wants a number of seconds from 0 to 1000000, not 'nan'
seconds inf|--headless --scene Sandbox --seconds inf|--seconds wants
seconds negative|--headless --scene Sandbox --seconds=-1|--seconds wants
seed -1|--headless --scene Sandbox --seed -1|--seed wants a whole number from 0 to 18446744073709551615
seed of 23 digits|--headless --scene Sandbox --seed 12345678901234567890123|--seed wants
seed 2^64|--headless --scene Sandbox --seed 18446744073709551616|--seed wants
seed not a number|--headless --scene Sandbox --seed 0x10|--seed wants
width 0|--headless --scene Sandbox --width 0|--width wants a whole number of pixels from 1
height negative|--offscreen --scene Sandbox --height=-5|--height wants
safe area of three|--headless --scene Sandbox --safe-area 47,34,0|--safe-area wants two or four whole numbers
safe area not a number|--headless --scene Sandbox --safe-area top,34|--safe-area wants
safe area of five|--headless --scene Sandbox --safe-area 1,2,3,4,5|--safe-area wants
clock not a time|--headless --scene Sandbox --clock yesterday|--clock wants a UTC time
clock 30 February|--headless --scene Sandbox --clock 2026-02-30T12:00:00Z|--clock wants
utc offset 20 hours|--headless --scene Sandbox --utc-offset 20|--utc-offset wants hours from -14 to 14
trace-pieces 0|--headless --scene Sandbox --trace-pieces 0|--trace-pieces wants
record when headless|--headless --scene Sandbox --record $tmp/rec|needs --offscreen
record without seconds|--offscreen --scene Sandbox --record $tmp/rec|--record needs --seconds
record-fps 0|--offscreen --scene Sandbox --seconds 1 --record $tmp/rec --record-fps 0|--record-fps wants
both modes|--headless --offscreen|choose one
screenshot beyond the bound|--offscreen --scene Sandbox --screenshot 1e9:$tmp/x.png --trace $tmp/never|--screenshot wants T:FILE
script in a window|--scene Sandbox --script $tmp/far-x.jsonl|--script needs --headless or --offscreen
unknown scene|--headless --scene Nope|the scenes are
TABLE

[ ! -e "$tmp/never" ] || fail "a refused run still made its trace file"

# A script is a regular file; the same line from one plays.
printf '{"t":0.1,"spawn":"cat00_black","x":0,"y":0}\n' > "$tmp/one.jsonl"
"$bin" --headless --scene Lab --seconds 1 --data-dir "$tmp/data" --trace - \
  --script "$tmp/one.jsonl" > "$tmp/p" 2> "$tmp/err" || fail "script from a file: $(cat "$tmp/err")"
grep -q '"ev":"copy","name":"cat00_black(Clone)"' "$tmp/p" || fail "the script did not play"

# The scenes, one a line.
"$bin" --list-scenes > "$tmp/scenes" || fail "list-scenes exit"
grep -qx Lab "$tmp/scenes" && grep -qx Play "$tmp/scenes" || fail "list-scenes: $(cat "$tmp/scenes")"

# Without --data-dir a run gets a fresh folder, names it first and leaves nothing behind.
TMPDIR="$tmp" "$bin" --headless --scene Play --seconds 2 --trace - > "$tmp/p" 2> "$tmp/err" || fail "scratch run exit"
head -1 "$tmp/err" | grep -q "^catseesaw: data in $tmp/catseesaw-data-" || fail "data folder not named: $(cat "$tmp/err")"
grep -q "\"ev\":\"save\",\"path\":\"$tmp/catseesaw-data-" "$tmp/p" || fail "the run did not save into its fresh folder"
[ -z "$(find "$tmp" -maxdepth 1 -name 'catseesaw-data-*')" ] || fail "the fresh data folder was left behind"

# A windowed run without a display says so and ends (SDL would draw nowhere for ever).
if "$bin" --help | grep -q -- --offscreen && ! "$bin" --offscreen --seconds 0 --scene Lab 2>&1 | grep -q "no desktop window"; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$bin" --scene Lab --seconds 1 --data-dir "$tmp/data" \
    > "$tmp/out" 2> "$tmp/err"; rc=$?
  [ $rc -eq 2 ] || fail "window without a display: exit $rc"
  [ "$(wc -l < "$tmp/err")" -eq 1 ] && grep -q "no display.*--offscreen.*--headless" "$tmp/err" ||
    fail "window without a display: $(cat "$tmp/err")"
  # A display named but not there: only X is tried, and it says so in one line too.
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:93 timeout 60 "$bin" --scene Lab --seconds 1 \
    --data-dir "$tmp/data" > "$tmp/out" 2> "$tmp/err"; rc=$?
  [ $rc -eq 2 ] && [ "$(wc -l < "$tmp/err")" -eq 1 ] && grep -q "^catseesaw: no display.*DISPLAY=:93.*--offscreen" "$tmp/err" ||
    fail "window on a missing display: exit $rc, $(cat "$tmp/err")"
  # script/play says it before its setup and build.
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 bash "$src/script/play" --scene Lab \
    > "$tmp/out" 2> "$tmp/err"; rc=$?
  [ $rc -eq 2 ] && [ "$(wc -l < "$tmp/err")" -eq 1 ] && [ ! -s "$tmp/out" ] &&
    grep -q "^catseesaw: no display.*--offscreen.*--headless" "$tmp/err" ||
    fail "script/play without a display: exit $rc, $(cat "$tmp/out" "$tmp/err")"
fi
printf '{"t":0.5,"spawn":"SandboxBall","x":0,"y":3}\n{"t":1,"fly":true}\n' > "$tmp/bad.jsonl"
expect2 "unknown action" "$bin" --headless --scene Sandbox --script "$tmp/bad.jsonl" --seconds 1 --trace -
grep -q "line 2" "$tmp/err" || fail "unknown action does not name its line: $(cat "$tmp/err")"

# Spawned copies appear in the trace at their place.
printf '{"t":0.5,"spawn":"SandboxBall","x":1.5,"y":3}\n' > "$tmp/spawn.jsonl"
"$bin" --headless --scene Sandbox --script "$tmp/spawn.jsonl" --seconds 1 --trace - > "$tmp/s" || fail "spawn run"
grep -q '"ev":"copy","name":"SandboxBall(Clone)","x":1.5,"y":3.0' "$tmp/s" || fail "spawn not traced"

# Template listing: name, tab, tag, tab, behaviours.
"$bin" --list-templates > "$tmp/l" || fail "list-templates exit"
grep -qP '^SandboxBall\tRespawn\t' "$tmp/l" || fail "template listing: $(cat "$tmp/l")"
echo "runner contract ok"
