#!/usr/bin/env bash
# What a run loads: --headless opens no drawing, text or sound library (the drawing host, a
# shared object beside the program, is opened only by the runs that draw), and a program
# whose drawing host is missing still runs headless and refuses to draw with one line.
. "$(dirname "$0")/common.sh"
if ! "$bin" --help | grep -q -- --offscreen; then
  echo "drawing host: this build draws nothing, skipped"
  exit 0
fi
run() {  # MODE, then more flags: the libraries the dynamic loader opened, in $tmp/libs
  rm -rf "$tmp/data"
  env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs LD_DEBUG_OUTPUT="$tmp/ld" timeout 120 "$bin" "$@" \
    --scene Play --seconds 0.2 --data-dir "$tmp/data" > /dev/null 2> "$tmp/err" < /dev/null
  local rc=$?
  cat "$tmp"/ld.* 2> /dev/null | sed -n 's/.*calling init: //p' | sort -u > "$tmp/libs"
  rm -f "$tmp"/ld.*
  return $rc
}
drawing='libSDL2|libfreetype|libpng|libjpeg|libasound|libpulse|libX11|libwayland|libdbus|libfontconfig'
run --headless --trace "$tmp/headless" || fail "headless exit $?: $(cat "$tmp/err")"
[ -s "$tmp/libs" ] || fail "LD_DEBUG named no library"
! grep -qE "$drawing|catseesaw-draw" "$tmp/libs" ||
  fail "a headless run loaded drawing libraries: $(grep -E "$drawing|catseesaw-draw" "$tmp/libs" | tr '\n' ' ')"
run --offscreen --trace "$tmp/offscreen" || fail "offscreen exit $?: $(cat "$tmp/err")"
grep -q "catseesaw-draw" "$tmp/libs" && grep -q "libSDL2" "$tmp/libs" ||
  fail "the offscreen run did not open its drawing host: $(tr '\n' ' ' < "$tmp/libs")"
cmp -s "$tmp/headless" "$tmp/offscreen" || fail "offscreen and headless traces differ"

# The program alone, its drawing host gone.
mkdir "$tmp/alone"
cp "$bin" "$tmp/alone/"
bin=$tmp/alone/$(basename "$bin")
run --headless --trace "$tmp/alone.jsonl" || fail "headless without the drawing host: exit $?, $(cat "$tmp/err")"
cmp -s "$tmp/headless" "$tmp/alone.jsonl" || fail "the trace changed without the drawing host"
run --offscreen; rc=$?
[ $rc -eq 2 ] && [ "$(wc -l < "$tmp/err")" -eq 1 ] &&
  grep -q "^catseesaw: cannot open the drawing host '$tmp/alone/catseesaw-draw.so'" "$tmp/err" ||
  fail "offscreen without the drawing host: exit $rc, $(cat "$tmp/err")"
echo "drawing host: ok"
