#!/bin/sh
# Checks that every tracked C++ source is as `make format` leaves it (the project's
# .clang-format) and names each file that is not. Run by make test before the build, so that a
# misformatted file is told in seconds.
#
#   scripts/format-check.sh [CLANG_FORMAT]
#
# CLANG_FORMAT is the program (default clang-format, the one scripts/install-deps.sh installs and
# make format runs): another major version may format some lines otherwise.
set -eu
cd "$(dirname "$0")/.."
tool=${1:-clang-format}
if ! command -v "$tool" >/dev/null 2>&1; then
    echo "format check: $tool is needed (scripts/install-deps.sh test installs it)" >&2
    exit 1
fi
report=$(mktemp "${TMPDIR:-/tmp}/bouncero-format.XXXXXX")
trap 'rm -f "$report"' EXIT
# Several files to a run, a few runs side by side.
if git ls-files -z '*.cpp' '*.h' |
    xargs -0 -n 24 -P 4 "$tool" --dry-run -Werror --style=file 2>"$report"; then
    exit 0
fi
# clang-format reports "FILE:LINE:COLUMN: error: code should be clang-formatted [...]".
files=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$report" |
    sort -u)
if [ -z "$files" ]; then
    echo "format check: $tool failed:" >&2
    cat "$report" >&2
    exit 1
fi
{
    echo "format check: these files are not formatted as .clang-format asks:"
    echo "$files" | sed 's/^/    /'
    echo "Run 'make format' to format them ($("$tool" --version | head -n 1))."
} >&2
exit 1
