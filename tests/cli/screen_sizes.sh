#!/usr/bin/env bash
# The screen never changes the game: level 30 (fire balls, a tilting finger given in world
# points) plays the same trace, byte for byte, on a tall phone, a short one, a tablet, in
# landscape, and drawn offscreen. Shown: the first line where two sizes part.
. "$(dirname "$0")/common.sh"
save="$tmp/level30.json"
sed 's/"level": 13,/"level": 30,/' "$src/docs/make/saves/level13.json" > "$save"
grep -q '"level": 30,' "$save" || fail "could not make the level-30 save"

play() {  # NAME MODE WIDTH HEIGHT: one run into $tmp/NAME, in the same data folder each time
  rm -rf "$tmp/data"
  mkdir -p "$tmp/data/Save"
  cp "$save" "$tmp/data/Save/catseesaw.json"
  "$bin" "--$2" --scene Play --seed 1 --seconds 60 --width "$3" --height "$4" --data-dir "$tmp/data" \
    --script "$src/scenes/Play.tilt.jsonl" --trace "$tmp/$1" >/dev/null 2>&1 || fail "$1: exit $?"
}
same() {  # A B: the traces agree, else the first line that differs
  cmp -s "$tmp/$1" "$tmp/$2" && return
  line=$(cmp "$tmp/$1" "$tmp/$2" | grep -o 'line [0-9]*' | grep -o '[0-9]*')
  echo "$1: $(sed -n "${line:-1}p" "$tmp/$1")"
  echo "$2: $(sed -n "${line:-1}p" "$tmp/$2")"
  fail "$1 and $2 differ at line ${line:-?}"
}

play design headless 630 1422
grep -q '"ev":"level","level":30,' "$tmp/design" || fail "level 30 did not begin"
grep -q '"ev":"copy","name":"02fireball1(Clone)"' "$tmp/design" || fail "no fire ball dropped"
for size in "tall 1080 2400" "short 720 960" "tablet 1640 2360" "landscape 2400 1080"; do
  set -- $size
  play "$1" headless "$2" "$3"
  same design "$1"
done
play offscreen offscreen 360 800
same design offscreen
echo "ok"
