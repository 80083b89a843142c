# Every repository path docs/ARCHITECTURE.md names in backticks exists, so that the map of the
# code stays true as files move. A path is a backticked word that starts with one of the
# repository's top folders or is one of its top files; `*` in it must match at least one file.
# Usage: test_architecture_paths.sh [DOC]   (DOC defaults to docs/ARCHITECTURE.md)
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
doc=${1:-$top/docs/ARCHITECTURE.md}
[ -f "$doc" ] || { echo "FAIL: no $doc"; exit 1; }

# The backticked spans, also those a line break runs through: the text as one line, cut at
# every backtick, every second piece a span.
spans=$(tr '\n' ' ' <"$doc" | awk -F'`' '{ for (i = 2; i <= NF; i += 2) print $i }')

checked=0
missing=""
# Split into words without expanding them here: a span's `*` is expanded against the tree below.
set -f
for span in $spans; do
    case "$span" in
    src/* | tests/* | bench/* | tools/* | scripts/* | docs/* | fuzz/* | dist/* | data/*) ;;
    CMakeLists.txt | Makefile | README.md | LICENSE | .clang-format) ;;
    *) continue ;;
    esac
    checked=$((checked + 1))
    set +f
    # shellcheck disable=SC2086 # the span's own glob is expanded on purpose
    set -- "$top"/$span
    set -f
    [ -e "$1" ] || missing="$missing $span"
done
set +f

[ "$checked" -gt 0 ] || { echo "FAIL: $doc names no repository path"; exit 1; }
[ -z "$missing" ] || { echo "FAIL: $doc names paths that do not exist:$missing"; exit 1; }
echo "PASS: the $checked repository paths $doc names exist"
