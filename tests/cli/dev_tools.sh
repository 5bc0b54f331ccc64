#!/usr/bin/env bash
# The developer tools next to catseesaw run from a folder outside the source tree: they find
# the art themselves, write only where --out says, say what they wrote, and answer bad input
# with one line and exit 2 instead of a crash.
set -u
bin=$1
src=$(cd "$2" && pwd)
tools=$(dirname "$bin")
svgcheck=$tools/catseesaw-svgcheck
sounds=$tools/catseesaw-sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$svgcheck" ] || fail "no $svgcheck"
[ -x "$sounds" ] || fail "no $sounds"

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

left=$(changed_in_source)
[ -z "$left" ] || fail "the tools wrote into the source tree: $left"
echo "ok"
