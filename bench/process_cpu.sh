#!/bin/sh
# The whole-process CPU of the game in play beside a bare SDL window presenting every frame on
# the game's frame schedule, on the X display in DISPLAY (a private Xvfb), in alternating
# rounds so that a busy moment of a shared machine falls on both alike. The game is kept in
# play by Space every 0.4 s (the start logo goes, the ball is served, a new paddle comes after a
# lost ball, the game-over panel goes). Prints medians, one a line:
#
#   time process_cpu_game_pct: ...     (CPU time over wall time, in per cent of one core)
#   time process_cpu_bare_pct: ...
#   ratio process_cpu/bare_window: ...  (target: at most 0.5)
#
#   bench/process_cpu.sh GAME_FOLDER BARE_PROGRAM [ROUNDS] [SECONDS]
set -u

GAME=$1
BARE=$2
ROUNDS=${3:-3}
SECONDS_EACH=${4:-4}

# CPU time of a process so far, in nanoseconds: the time on a CPU of each of its threads, which
# the scheduler counts to the nanosecond (the clock ticks of /proc/PID/stat are 10 ms, too
# coarse for a program that needs a few per cent of a core).
cpu_ns() {
    [ -d "/proc/$1/task" ] || return 1
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}

# measure PID: the per cent of one core it used over SECONDS_EACH, after a second to settle.
measure() {
    sleep 1
    before=$(cpu_ns "$1") || return 1
    sleep "$SECONDS_EACH"
    after=$(cpu_ns "$1") || return 1
    echo "$before $after" | awk -v s="$SECONDS_EACH" '{ printf "%.3f\n", ($2 - $1) / 1e7 / s }'
}

stop() {
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

GAME_LIST=$(mktemp)
BARE_LIST=$(mktemp)
trap 'rm -f "$GAME_LIST" "$BARE_LIST"' EXIT
round=0
while [ $round -lt "$ROUNDS" ]; do
    round=$((round + 1))
    "$BARE" --every-frame 600000 >/dev/null 2>&1 &
    bare=$!
    measure $bare >>"$BARE_LIST" || echo "error process_cpu: the bare window ended early"
    stop $bare

    (cd "$GAME" && exec env SDL_VIDEODRIVER=x11 ./bouncero --fullscreen) >/dev/null 2>&1 &
    game=$!
    win=
    tries=0
    while [ -z "$win" ] && [ $tries -lt 100 ]; do
        win=$(xdotool search --onlyvisible --name '^Bouncero$' 2>/dev/null | head -n 1)
        [ -n "$win" ] || sleep 0.1
        tries=$((tries + 1))
    done
    if [ -z "$win" ]; then
        echo "error process_cpu: no game window"
        stop $game
        continue
    fi
    (while kill -0 $game 2>/dev/null; do
        xdotool key --window "$win" space 2>/dev/null
        sleep 0.4
    done) &
    keys=$!
    sleep 1.5 # the logo leaves and play starts
    measure $game >>"$GAME_LIST" || echo "error process_cpu: the game ended early"
    stop $keys
    stop $game
done

game_pct=$(median <"$GAME_LIST")
bare_pct=$(median <"$BARE_LIST")
echo "time process_cpu_game_pct: ${game_pct:-?}"
echo "time process_cpu_bare_pct: ${bare_pct:-?}"
if [ -n "$game_pct" ] && [ -n "$bare_pct" ]; then
    echo "$game_pct $bare_pct" | awk '$2 > 0 { printf "ratio process_cpu/bare_window: %.3f\n", $1 / $2 }'
fi
