# The start every command-line test shares, sourced by each: the game's binary and the source
# tree from the arguments, a scratch folder removed at the end, and one way to fail.
#   bash tests/cli/NAME.sh BINARY SOURCE_TREE
set -u
bin=$1
src=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
