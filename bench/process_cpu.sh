#!/bin/sh
# The whole-process CPU of the game in play beside bare SDL windows presenting every frame on the
# game's own pacer, on the X display in DISPLAY (a private Xvfb), in alternating rounds so that a
# busy moment of a shared machine falls on all alike. Each round measures, one after another:
#
#   bare       bench_bare_window --every-frame: the frame uploaded to a texture and presented
#              (clear, copy, present)
#   bare_fast  bench_bare_window --fast: every whole frame converted by the game's own code into
#              the window's pixels and sent, as the game presents (no texture, no clear)
#   game       the game played as a player plays: sound on (SDL's dummy sound driver, which
#              pulls the mix in real time), the paddle steered left and right, the ball served
#              and the guns fired
#   paused     the same game paused with Alt
#
# Given the X server's process id, its CPU over the same seconds is counted too, as what each
# program makes the server do is part of what it costs. Prints each round, then the medians:
#
#   time process_cpu_game_pct: ...   (CPU time over wall time, in per cent of one core)
#   ratio process_cpu/bare_window: ...
#   ratio process_cpu/bare_fast_window: ...                                 (target: at most 0.6)
#   ratio process_cpu_with_server/bare_fast_window_with_server: ...
#   ratio paused_cpu/play_cpu: ...                                          (target: at most 0.03)
#
#   bench/process_cpu.sh GAME_FOLDER BARE_PROGRAM [ROUNDS] [SECONDS] [SERVER_PID]
set -u

GAME=$1
BARE=$2
ROUNDS=${3:-3}
SECONDS_EACH=${4:-4}
SERVER=${5:-}

# CPU time of a process so far, in nanoseconds: the time on a CPU of each of its threads, which
# the scheduler counts to the nanosecond (the clock ticks of /proc/PID/stat are 10 ms, too
# coarse for a program that needs a few per cent of a core).
cpu_ns() {
    [ -d "/proc/$1/task" ] || return 1
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}

# The server's CPU time so far; 0 without a server.
server_ns() {
    if [ -n "$SERVER" ]; then cpu_ns "$SERVER" || echo 0; else echo 0; fi
}

# measure PID: "PROGRAM SERVER", the per cent of one core each used over SECONDS_EACH, after a
# second to settle.
measure() {
    sleep 1
    before=$(cpu_ns "$1") || return 1
    server_before=$(server_ns)
    sleep "$SECONDS_EACH"
    after=$(cpu_ns "$1") || return 1
    server_after=$(server_ns)
    echo "$before $after $server_before $server_after" |
        awk -v s="$SECONDS_EACH" '{ printf "%.3f %.3f\n", ($2 - $1) / 1e7 / s, ($4 - $3) / 1e7 / s }'
}

stop() {
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# A bare window presenting every frame, measured into the file given.
run_bare() {
    "$BARE" "$1" 600000 >/dev/null 2>&1 &
    bare=$!
    measure $bare >>"$2" || echo "error process_cpu: the bare window ($1) ended early"
    stop $bare
}

# Plays as a player does until the game ends: steering one way then the other with the guns
# firing, Space between (the start logo goes, the ball is served, a new paddle comes after a
# lost ball, the game-over panel goes).
play() {
    while kill -0 "$1" 2>/dev/null; do
        for side in Left Right; do
            xdotool keydown --window "$2" "$side" shift 2>/dev/null
            sleep 0.3
            xdotool keyup --window "$2" "$side" shift 2>/dev/null
            xdotool key --window "$2" space 2>/dev/null
        done
    done
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

LISTS=$(mktemp -d)
trap 'rm -rf "$LISTS"' EXIT
round=0
while [ $round -lt "$ROUNDS" ]; do
    round=$((round + 1))
    run_bare --every-frame "$LISTS/bare"
    run_bare --fast "$LISTS/bare_fast"

    (cd "$GAME" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ./bouncero --fullscreen) \
        >/dev/null 2>&1 &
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
    play $game "$win" &
    keys=$!
    sleep 1.5 # the logo leaves and play starts
    measure $game >>"$LISTS/game" || echo "error process_cpu: the game ended early"
    stop $keys
    xdotool keyup --window "$win" Left Right shift 2>/dev/null
    xdotool key --window "$win" alt 2>/dev/null
    measure $game >>"$LISTS/paused" || echo "error process_cpu: the paused game ended early"
    stop $game
    for kind in bare bare_fast game paused; do
        printf '%s' "round $round $kind: "
        tail -n 1 "$LISTS/$kind" 2>/dev/null | awk '{ printf "%s%% (server %s%%)\n", $1, $2 }'
    done
done

# The median of a column of a list: 1 the program alone, 2 the server, 3 both together.
column() {
    [ -s "$LISTS/$1" ] || return
    awk -v c="$2" '{ print c == 3 ? $1 + $2 : $c }' "$LISTS/$1" | median
}
figure() { echo "time $1: ${2:-?}"; }
ratio() {
    [ -n "$2" ] && [ -n "$3" ] && echo "$2 $3" | awk -v l="$1" '$2 > 0 { printf "ratio %s: %.3f\n", l, $1 / $2 }'
}
game_pct=$(column game 1)
bare_pct=$(column bare 1)
fast_pct=$(column bare_fast 1)
paused_pct=$(column paused 1)
game_all=$(column game 3)
fast_all=$(column bare_fast 3)
figure process_cpu_game_pct "$game_pct"
figure process_cpu_bare_pct "$bare_pct"
figure process_cpu_bare_fast_pct "$fast_pct"
figure process_cpu_paused_pct "$paused_pct"
if [ -n "$SERVER" ]; then
    figure process_cpu_game_with_server_pct "$game_all"
    figure process_cpu_bare_fast_with_server_pct "$fast_all"
fi
ratio process_cpu/bare_window "$game_pct" "$bare_pct"
ratio process_cpu/bare_fast_window "$game_pct" "$fast_pct"
[ -n "$SERVER" ] &&
    ratio process_cpu_with_server/bare_fast_window_with_server "$game_all" "$fast_all"
ratio paused_cpu/play_cpu "$paused_pct" "$game_pct"
exit 0
