# The start every command-line test shares, sourced by each: the game's binary and the source
# tree from the arguments, a scratch folder removed at the end, and one way to fail.
#   bash tests/cli/NAME.sh BINARY SOURCE_TREE
set -u
bin=$1
src=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# For the replay tests: one attempt recorded headless into $tmp/NAME.replay, from a save at
# LEVEL (the level-13 save of docs/make with its level changed), the tilting script or SCRIPT,
# and the ATTEMPT-th attempt the visit kept (0 unless given).
record() {  # NAME LEVEL SEED [SCRIPT [ATTEMPT]]
  rm -rf "$tmp/rec"
  mkdir -p "$tmp/rec/Save"
  sed "s/\"level\": 13,/\"level\": $2,/" "$src/docs/make/saves/level13.json" > "$tmp/rec/Save/catseesaw.json"
  "$bin" --headless --scene Play --seed "$3" --seconds 120 --data-dir "$tmp/rec" \
    --script "${4:-$src/scenes/Play.tilt.jsonl}" >/dev/null 2>&1 || fail "$1: recording exit $?"
  cp "$tmp/rec/Replays/attempt-0000000${5:-0}.replay" "$tmp/$1.replay" || fail "$1: no attempt kept"
}
# The four every replay test plays: a pass, a fail, and the second attempts after a retry and
# after a revive.
record_attempts() {
  record pass 1 1
  # Seed 1: its fail comes well inside the two minutes (at 49 s).
  record fail 30 1
  echo '{"t":36,"tap":"ReplayButton"}' > "$tmp/retry.jsonl"
  record retry 12 1 "$tmp/retry.jsonl" 1
  record revive 12 1 "$src/tests/cli/revive_video.jsonl" 1
}
