#!/usr/bin/env bash
# What script/docs draws the README's pictures from is still there and still good: every scene
# of docs/make/pictures.txt exists, every script is a file, every save loads as clean and starts
# its level, every level picture's run has come to what its name promises by its time (pass*:
# the level passed, fail*: failed, any other: still in play), and every picture in docs/ is one
# that script/docs makes. (Drawing them all takes a minute and a half, so script/docs itself
# is not run here; the same runs headless take a moment.)
. "$(dirname "$0")/common.sh"
list=$src/docs/make/pictures.txt
[ -f "$list" ] || fail "no $list"

scenes=$("$bin" --list-scenes) || fail "--list-scenes exit $?"
rows=0
while read -r picture scene save script time width; do
  case $picture in '' | '#'*) continue ;; esac
  rows=$((rows + 1))
  [ -n "$width" ] || fail "$picture: the line wants six columns"
  printf '%s\n' "$scenes" | grep -qx "$scene" || fail "$picture: no scene $scene"
  if [ "$script" != - ]; then [ -f "$src/$script" ] || fail "$picture: no script $script"; fi
  case $time in *[!0-9.]* | '') fail "$picture: time $time is not a number of seconds" ;; esac
  if [ "$save" != - ]; then
    file=$src/docs/make/saves/$save.json
    [ -f "$file" ] || fail "$picture: no save $file"
    level=$(grep -o '"level": *[0-9]*' "$file" | grep -o '[0-9]*$')
    data=$tmp/$picture
    mkdir -p "$data/Save"
    cp "$file" "$data/Save/catseesaw.json"
    "$bin" --headless --scene "$scene" --seed 1 --seconds 0.2 --data-dir "$data" --trace - \
      > "$tmp/trace" 2> "$tmp/err" || fail "$picture: the run with $save exit $? ($(cat "$tmp/err"))"
    grep -q '"level":"error"' "$tmp/trace" && fail "$picture: $save does not load: $(grep '"level":"error"' "$tmp/trace")"
    grep -q "\"ev\":\"level\",\"level\":$level," "$tmp/trace" ||
      fail "$picture: $save did not start level $level: $(grep '"ev":"level"' "$tmp/trace")"
  fi
  if [ "$scene" = Play ]; then
    data=$tmp/run-$picture
    mkdir -p "$data/Save"
    if [ "$save" != - ]; then cp "$src/docs/make/saves/$save.json" "$data/Save/catseesaw.json"; fi
    args=(--headless --scene Play --seed 1 --clock 2026-01-01T12:00:00Z --utc-offset 8
          --data-dir "$data" --seconds "$time" --trace -)
    if [ "$script" != - ]; then args+=(--script "$src/$script"); fi
    if [ "$width" != - ]; then args+=(--width "$width"); fi
    "$bin" "${args[@]}" > "$tmp/run" 2> "$tmp/err" || fail "$picture: the run exit $? ($(cat "$tmp/err"))"
    ended=$(grep -o '"ev":"\(pass\|fail\)"' "$tmp/run" | head -1 | grep -o 'pass\|fail' || true)
    case $picture in pass*) want=pass ;; fail*) want=fail ;; *) want= ;; esac
    [ "$ended" = "$want" ] ||
      fail "$picture: by ${time} s the level has ${ended:-not ended}, the picture wants ${want:-it in play}"
  fi
done < "$list"
[ $rows -gt 0 ] || fail "$list lists no picture"

# Every picture in docs/ is listed or named in script/docs.
for f in "$src"/docs/*.png "$src"/docs/*.gif; do
  [ -e "$f" ] || continue
  name=$(basename "$f")
  grep -q "^$name " "$list" && continue
  grep -q "${name%.*}" "$src/script/docs" || fail "docs/$name is not remade by script/docs"
done
echo "ok"
