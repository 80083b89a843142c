#!/bin/sh
# Runs each libFuzzer target of a fuzz build (make fuzz) for a set time, on several processes,
# starting from the checked-in corpus. New inputs go to BUILD/fuzz-corpus/KIND, anything found
# to BUILD/fuzz-found/KIND/; the executions per target are printed last, one a line:
#   fuzz map: 123456789 executions in 600 s, nothing found
#
#   scripts/run-fuzz.sh BUILD_DIR [SECONDS [PROCESSES [KIND...]]]
set -u
if [ $# -lt 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 BUILD_DIR [SECONDS [PROCESSES [KIND...]]]" >&2
    exit 2
fi
BUILD=$(cd "$1" && pwd)
SECONDS_EACH=${2:-60}
PROCESSES=${3:-4}
shift $(($# < 3 ? $# : 3))
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
KINDS=${*:-map settings bitmap choices}

status=0
summary=""
for kind in $KINDS; do
    program="$BUILD/fuzz_$kind"
    if [ ! -x "$program" ]; then
        echo "run-fuzz: $program is missing (make fuzz builds it)" >&2
        exit 1
    fi
    work="$BUILD/fuzz-corpus/$kind"
    found="$BUILD/fuzz-found/$kind"
    mkdir -p "$work" "$found"
    log="$BUILD/fuzz-$kind.log"
    echo "== fuzz $kind: $SECONDS_EACH s on $PROCESSES processes (log: $log) =="
    # -fork: that many processes, restarted after a finding is written; each input has 10 s
    # and 2 GB at most, so a hang or a bomb is a finding too.
    "$program" -fork="$PROCESSES" -max_total_time="$SECONDS_EACH" -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$found/" -print_final_stats=1 \
        "$work" "$SOURCE/fuzz/corpus/$kind" >"$log" 2>&1
    code=$?
    # Fork mode's progress lines start with "#<executions>:"; the last one counts them all.
    runs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
    findings=$(find "$found" -type f | wc -l)
    if [ "$code" -ne 0 ] || [ "$findings" -ne 0 ]; then
        result="FOUND $findings (see $found and $log)"
        status=1
    else
        result="nothing found"
    fi
    summary="${summary}fuzz $kind: ${runs:-0} executions in $SECONDS_EACH s, $result
"
done
echo "== figures =="
printf '%s' "$summary"
exit $status
