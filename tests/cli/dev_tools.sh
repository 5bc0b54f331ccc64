#!/usr/bin/env bash
# The developer tools next to catseesaw run from a folder outside the source tree: they find
# the art themselves, write only where --out says, say what they wrote, and answer bad input
# with one line and exit 2 instead of a crash.
. "$(dirname "$0")/common.sh"
tools=$(dirname "$bin")
svgcheck=$tools/catseesaw-svgcheck
sounds=$tools/catseesaw-sounds
gif=$tools/catseesaw-gif
[ -x "$svgcheck" ] || fail "no $svgcheck"
[ -x "$sounds" ] || fail "no $sounds"
[ -x "$gif" ] || fail "no $gif"

# Files in the source tree changed since the marker, leaving out build trees (ctest runs other
# tests in them at the same time) and git's own folder.
marker=$tmp/marker
touch "$marker"
sleep 1  # file times may be as coarse as a second
changed_in_source() {
  find "$src" \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o \
    -newer "$marker" -print
}

work=$tmp/work
mkdir "$work"
cd "$work" || fail "cd"

expect2() {
  local what=$1; shift
  "$@" > "$tmp/out" 2> "$tmp/err"; rc=$?
  [ $rc -eq 2 ] || fail "$what: exit $rc, wanted 2 ($(cat "$tmp/err"))"
  [ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "$what: wanted one error line, got: $(cat "$tmp/err")"
}

# A check alone writes nothing anywhere.
"$svgcheck" > "$tmp/out" 2> "$tmp/err" || fail "svgcheck exit $? ($(cat "$tmp/err"))"
grep -q '^[0-9]* of [0-9]* SVG files in .*/assets load; 0 failed$' "$tmp/out" || fail "svgcheck said: $(cat "$tmp/out")"
grep -q '^wrote' "$tmp/out" && fail "svgcheck wrote without --out: $(cat "$tmp/out")"
"$sounds" > "$tmp/out" 2> "$tmp/err" || fail "sounds exit $? ($(cat "$tmp/err"))"
grep -q '^theme0 ' "$tmp/out" || fail "sounds measured no tune: $(cat "$tmp/out")"
grep -q '^measured only' "$tmp/out" || fail "sounds did not say it wrote nothing"
[ -z "$(ls -A "$work")" ] || fail "a check wrote into the current folder: $(ls -A "$work")"

# Asked to write: exactly the files named, each reported.
"$svgcheck" --out sheet.png --grey grey.png > "$tmp/out" 2> "$tmp/err" || fail "svgcheck --out exit $?"
grep -qx 'wrote sheet.png' "$tmp/out" || fail "svgcheck did not report sheet.png: $(cat "$tmp/out")"
grep -qx 'wrote grey.png' "$tmp/out" || fail "svgcheck did not report grey.png: $(cat "$tmp/out")"
[ "$(head -c 8 sheet.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "sheet.png is not a PNG"
"$sounds" --out wav --only miao > "$tmp/out" 2> "$tmp/err" || fail "sounds --out exit $? ($(cat "$tmp/err"))"
grep -qx 'wrote 1 WAV files to wav' "$tmp/out" || fail "sounds said: $(tail -1 "$tmp/out")"
[ "$(ls -A "$work" | tr '\n' ' ')" = "grey.png sheet.png wav " ] || fail "wrote: $(ls -A "$work")"
[ "$(ls wav)" = miao.wav ] || fail "wav holds: $(ls wav)"

# Bad input: one line, exit 2, no exception escaping.
expect2 "svgcheck, missing assets" "$svgcheck" --assets "$tmp/none"
expect2 "svgcheck, unwritable sheet" "$svgcheck" --out "$tmp/none/sheet.png"
expect2 "svgcheck, unknown flag" "$svgcheck" --no-such-flag
mkdir empty
expect2 "svgcheck, no SVG files" "$svgcheck" --assets empty
expect2 "sounds, unknown clip" "$sounds" --only nosuchclip
touch notafolder
expect2 "sounds, folder is a file" "$sounds" --out notafolder
expect2 "sounds, unknown flag" "$sounds" --no-such-flag
# A broken picture fails the check (exit 1) and names the file.
mkdir -p art/cats
echo '<svg xmlns="http://www.w3.org/2000/svg"><text>x</text></svg>' > art/cats/bad.svg
"$svgcheck" --assets art > "$tmp/out" 2> "$tmp/err"; rc=$?
[ $rc -eq 1 ] || fail "broken SVG: exit $rc, wanted 1"
grep -q 'cats/bad.svg' "$tmp/err" || fail "broken SVG not named: $(cat "$tmp/err")"

# A recording becomes one GIF, reported with its size; a damaged frame, a missing one, a folder
# that is not there or a file that cannot be written: one line, exit 2, and no GIF left behind.
mkdir anim && cd anim || fail "cd anim"
"$bin" --offscreen --scene Sandbox --seed 1 --seconds 0.5 --data-dir "$tmp/data" --record rec --record-fps 10 \
  > "$tmp/out" 2>&1 || fail "recording exit $? ($(tail -3 "$tmp/out"))"
"$gif" --frames rec --fps 10 --width 90 --colours 63 --out a.gif > "$tmp/out" 2> "$tmp/err" ||
  fail "gif exit $? ($(cat "$tmp/err"))"
grep -q '^wrote a.gif (90x[0-9]*, [0-9]* frames of which [0-9]* differ, [0-9]* colours, [0-9]* bytes)$' "$tmp/out" ||
  fail "gif said: $(cat "$tmp/out")"
[ "$(head -c 6 a.gif)" = GIF89a ] || fail "a.gif is not a GIF"
[ "$(tail -c 1 a.gif | od -An -tx1 | tr -d ' ')" = 3b ] || fail "a.gif has no trailer"
"$gif" --frames rec --fps 10 --width 90 --colours 63 --out b.gif > /dev/null 2>&1 || fail "gif again"
cmp -s a.gif b.gif || fail "the same frames gave another GIF"
expect2 "gif, no such folder" "$gif" --frames "$tmp/none" --out c.gif
expect2 "gif, more frames than recorded" "$gif" --frames rec --count 9999 --out c.gif
expect2 "gif, unwritable file" "$gif" --frames rec --out "$tmp/none/c.gif"
expect2 "gif, bad rate" "$gif" --frames rec --fps 0 --out c.gif
expect2 "gif, unknown flag" "$gif" --frames rec --out c.gif --no-such-flag
echo "not a picture" > rec/frame00001.png
expect2 "gif, damaged frame" "$gif" --frames rec --out c.gif
[ ! -e c.gif ] || fail "a failed run left c.gif"
[ -z "$(ls -A "$tmp/none" 2>/dev/null)" ] || fail "wrote into a missing folder"
cd "$work" || fail "cd"

left=$(changed_in_source)
[ -z "$left" ] || fail "the tools wrote into the source tree: $left"
echo "ok"
