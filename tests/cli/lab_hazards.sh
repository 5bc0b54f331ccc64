#!/usr/bin/env bash
# The hazards in the lab, read from the trace alone: a cat resting on an ice ball freezes after
# 15 s, one resting on a fire ball catches fire after 36 s and burns away, a cat touching
# neither stays as it was; a plus and a minus magnet ball pull together across the floor and
# clear, while a second plus ball is pushed off to the wall.
. "$(dirname "$0")/common.sh"
"$bin" --headless --scene Lab --script "$src/tests/cli/lab_hazards.jsonl" --seconds 45 --data-dir "$tmp/data" \
  --trace-pieces 300 --trace "$tmp/fire" 2> "$tmp/err" || fail "fire and ice: exit $?: $(cat "$tmp/err")"
# One piece's flags in the pieces line at host frame F (300 frames: 5 s).
flags() {
  python3 - "$tmp/$1" "$2" "$3" <<'EOF'
import json, sys
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e["ev"] == "pieces" and e["frame"] == int(sys.argv[2]):
        p = [p for p in e["pieces"] if p["name"] == sys.argv[3] + "(Clone)"]
        print(("frozen" if p[0]["frozen"] else "-") + "," + ("burning" if p[0]["burning"] else "-") if p else "gone")
EOF
}
while read -r frame piece want; do
  got=$(flags fire "$frame" "$piece")
  [ "$got" = "$want" ] || fail "$piece at frame $frame: $got, want $want"
done <<TABLE
600 cat02_blue -,-
1200 cat02_blue frozen,-
2400 cat02_blue frozen,-
1800 cat01_white -,-
2400 cat01_white -,burning
2400 cat05_golden -,-
2400 02fireball1 -,-
2400 01iceball1 -,-
TABLE
# What the run removed before its end (at the end every object goes).
removed() {
  python3 - "$tmp/$1" <<'EOF'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
end = lines[-1]["frame"]
print(" ".join(e["name"] for e in lines if e["ev"] == "remove" and e["frame"] < end))
EOF
}
[ "$(removed fire)" = "cat01_white(Clone)" ] || fail "burnt away: '$(removed fire)', want the white cat alone"

printf '%s\n' '{"t":0.1,"spawn":"03plus1","x":-4,"y":-7.2}' '{"t":0.1,"spawn":"04minus1","x":4,"y":-7.2}' \
  '{"t":0.1,"spawn":"03plus1","x":-5.5,"y":-7.2}' > "$tmp/magnets.jsonl"
"$bin" --headless --scene Lab --script "$tmp/magnets.jsonl" --seconds 5 --data-dir "$tmp/data" --trace-pieces 300 \
  --trace "$tmp/magnets" 2> "$tmp/err" || fail "magnets: exit $?: $(cat "$tmp/err")"
[ "$(removed magnets)" = "04minus1(Clone) 03plus1(Clone)" ] || fail "magnets cleared: '$(removed magnets)'"
last=$(grep '"ev":"pieces"' "$tmp/magnets" | tail -1)
echo "$last" | grep -q '"n":1,"pieces":\[{"name":"03plus1(Clone)","x":-5\.4' || fail "magnets: the last pieces line: $last"

# The rainbow cat freezes on an ice ball like a cat, and the pieces line says so.
printf '%s\n' '{"t":0.1,"spawn":"01iceball1","x":0,"y":-7.2}' '{"t":0.1,"spawn":"rCat","x":0,"y":-5.6}' \
  > "$tmp/rainbow.jsonl"
"$bin" --headless --scene Lab --script "$tmp/rainbow.jsonl" --seconds 21 --data-dir "$tmp/data" --trace-pieces 300 \
  --trace "$tmp/rainbow" 2> "$tmp/err" || fail "rainbow on ice: exit $?: $(cat "$tmp/err")"
[ "$(flags rainbow 600 rCat)" = "-,-" ] || fail "rainbow cat at frame 600: $(flags rainbow 600 rCat), want -,-"
[ "$(flags rainbow 1200 rCat)" = "frozen,-" ] || fail "rainbow cat at frame 1200: $(flags rainbow 1200 rCat), want frozen,-"
echo "lab hazards ok"
