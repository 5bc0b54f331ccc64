#!/usr/bin/env bash
# The headless runner's command-line contract: same seed, same trace; bad input exits 2.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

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
expect2 "missing script" "$bin" --headless --scene Sandbox --script "$tmp/none.jsonl" --trace -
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
