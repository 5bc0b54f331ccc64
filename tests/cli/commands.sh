#!/usr/bin/env bash
# Every command in script/ answers --help with what it does, and refuses an unknown argument
# with one line and exit code 2 before it sets up, builds or runs anything (script/play hands
# its arguments to the game, which the runner's contract holds to the same). And the case check
# tells a tree whose paths clash ignoring case from one whose paths do not.
. "$(dirname "$0")/common.sh"
for cmd in "$src"/script/*; do
  name=$(basename "$cmd")
  (cd "$tmp" && "$cmd" --help) > "$tmp/out" 2> "$tmp/err"
  rc=$?
  [ $rc -eq 0 ] || fail "$name --help: exit $rc, $(cat "$tmp/err")"
  head -1 "$tmp/out" | grep -q "script/$name" || fail "$name --help does not start with its name: $(head -1 "$tmp/out")"
  [ "$name" = play ] && continue
  for bad in --no-such-flag -x; do
    (cd "$tmp" && timeout 60 "$cmd" "$bad") > "$tmp/out" 2> "$tmp/err"
    rc=$?
    [ $rc -eq 2 ] || fail "$name $bad: exit $rc, not 2"
    [ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "$name $bad: not one line: $(cat "$tmp/err")"
    [ ! -s "$tmp/out" ] || fail "$name $bad wrote to standard output: $(cat "$tmp/out")"
  done
done

# The case check on scratch repositories: a folder and a file that clash, then none.
repo=$tmp/repo
mkdir -p "$repo/Tools" "$repo/tools" "$repo/a"
touch "$repo/Tools/x" "$repo/tools/y" "$repo/a/Read.me" "$repo/a/read.ME"
git -C "$repo" init -q && git -C "$repo" add -A || fail "git init"
"$src/script/check-case" "$repo" > "$tmp/out" 2> "$tmp/err"
rc=$?
[ $rc -eq 1 ] || fail "check-case on clashing paths: exit $rc"
grep -q "Tools and tools" "$tmp/err" || fail "check-case missed the folders: $(cat "$tmp/err")"
grep -q "a/Read.me and a/read.ME" "$tmp/err" || fail "check-case missed the files: $(cat "$tmp/err")"
git -C "$repo" mv tools tools2 && git -C "$repo" rm -q --cached a/read.ME || fail "git mv"
"$src/script/check-case" "$repo" > "$tmp/out" 2> "$tmp/err" || fail "check-case after the renames: $(cat "$tmp/err")"
echo "ok"
