#!/bin/sh
# The peak memory of reading the largest recording accepted (just under MaxScriptBytes, 16 MiB),
# against the file's size, for `bouncero-replay` and for `bouncero --play` (on the X display in
# DISPLAY, a private Xvfb). Two recordings of that size: one of real play's lines (ticks with
# input states changing now and then) and one of the shortest commands (`key 1`), which cost
# the most a byte. Each program's peak over the same program on a recording of a few lines is
# what the recording costs. Prints, one a line:
#
#   memory recording_bytes: 16776960
#   memory replay_peak_mib_ticks: ...     (the peak resident memory, MiB)
#   ratio replay_extra/recording_ticks: ... (the peak over the small one's, per byte of the file)
#   ... the same for keys, and play_* for --play
#
#   bench/recording_memory.sh GAME_FOLDER TMP_FOLDER
set -u

GAME=$1
TMP=$2
SIZE=16776960 # MaxScriptBytes less 256: the largest recording accepted, to the line

# recording NAME LINES...: a recording of about SIZE bytes repeating the lines after its start
# (and, with CHECKED set, a wrong pictures checksum, so that bouncero-replay stops once it has
# read it and started the game).
recording() {
    out="$TMP/$1.rec"
    shift
    {
        printf 'recording 1\nstart\n'
        [ -n "${CHECKED:-}" ] && printf 'items 0000000000000000\n'
        printf '%s\n' "$@" | awk -v size="$SIZE" '
            { line[NR] = $0; n = NR }
            END {
                total = 32
                for (i = 1; total + length(line[i % n + 1]) + 1 <= size; i++) {
                    print line[i % n + 1]
                    total += length(line[i % n + 1]) + 1
                }
            }'
    } >"$out"
}

# peak_replay FILE: bouncero-replay's peak resident memory in KiB.
peak_replay() {
    /usr/bin/time -f %M -o "$TMP/time.txt" "$GAME/bouncero-replay" "$1" >/dev/null 2>&1
    tail -n 1 "$TMP/time.txt"
}

# peak_play FILE: the peak resident memory in KiB of --play once its window shows.
peak_play() {
    (cd "$GAME" && exec /usr/bin/time -f %M -o "$TMP/time.txt" ./bouncero --play "$1") \
        >/dev/null 2>&1 &
    timer=$!
    tries=0
    while [ $tries -lt 300 ] && [ -z "$(xdotool search --onlyvisible --name '^GameForm$' 2>/dev/null)" ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    sleep 1
    game=$(ps -o pid= --ppid "$timer" | tr -d ' ')
    [ -n "$game" ] && kill -TERM "$game"
    wait "$timer" 2>/dev/null
    tail -n 1 "$TMP/time.txt"
}

if [ ! -x /usr/bin/time ] || ! command -v xdotool >/dev/null 2>&1; then
    echo "error recording_memory: /usr/bin/time and xdotool are needed"
    exit 1
fi
printf 'recording 1\nstart\nitems 0000000000000000\ntick 16\n' >"$TMP/replay-small.rec"
printf 'recording 1\nstart\ntick 16\n' >"$TMP/play-small.rec"
replay_small=$(peak_replay "$TMP/replay-small.rec")
play_small=$(peak_play "$TMP/play-small.rec")
echo "memory recording_bytes: $SIZE"
status=0
for kind in ticks keys; do
    if [ "$kind" = ticks ]; then
        set -- 'tick 16' 'tick 17' 'tick 16' 'press left' 'tick 16' 'tick 17' 'release left' \
            'press right b3' 'tick 16' 'release right b3'
    else
        set -- 'key 1'
    fi
    CHECKED=1 recording "replay-$kind" "$@"
    recording "play-$kind" "$@"
    for program in replay play; do
        small=$replay_small
        [ "$program" = play ] && small=$play_small
        peak=$(peak_$program "$TMP/$program-$kind.rec")
        if [ -z "$peak" ] || [ -z "$small" ]; then
            echo "error recording_memory: no peak measured for $program on $kind"
            status=1
            continue
        fi
        bytes=$(wc -c <"$TMP/$program-$kind.rec")
        echo "$peak $small $bytes" | awk -v p="$program" -v k="$kind" '{
            printf "memory %s_peak_mib_%s: %.1f\n", p, k, $1 / 1024
            printf "ratio %s_extra/recording_%s: %.2f\n", p, k, ($1 - $2) * 1024 / $3 }'
    done
    rm -f "$TMP/replay-$kind.rec" "$TMP/play-$kind.rec"
done
exit $status
