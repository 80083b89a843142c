# The ways a recording and the game end: files that cannot be written are refused before any
# window (a full device, a pipe nobody reads), a recording without start is not shown, a
# recording that stops being writable is reported in the game and by the exit status while
# what was written still replays; SIGTERM, SIGINT and SIGHUP end the game at once with 128 + the
# signal's number, with an error box or the options dialog up too, leaving no process behind, a
# recording that replays to the live dump and no scratch folder of --play.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
export ASAN_OPTIONS=detect_leaks=0

# refused_at_once WHAT STATUS ARGS...: the program exits with STATUS within a second, saying why
# on standard error, and opens no window.
refused_at_once() {
    what=$1
    want=$2
    shift 2
    started=$(now_ms)
    (cd "$GAME" && exec timeout 10 ./bouncero "$@") >"$E2E_TMP/refused.out" 2>&1
    status=$?
    took=$(($(now_ms) - started))
    [ "$status" -eq "$want" ] || fail "$what: status $status, not $want: $(cat "$E2E_TMP/refused.out")"
    [ "$took" -lt 1000 ] || fail "$what: took $took ms"
    [ -s "$E2E_TMP/refused.out" ] || fail "$what: nothing said"
    [ -z "$(xdotool search --name '^GameForm$' 2>/dev/null)" ] || fail "$what: a window opened"
    e2e_log "$what: $(head -n 1 "$E2E_TMP/refused.out")"
}
refused_at_once "a full device" 2 --record /dev/full
grep -q "No space left on device" "$E2E_TMP/refused.out" || fail "the full device's reason is not said"
mkfifo "$E2E_TMP/pipe"
refused_at_once "a pipe nobody reads" 2 --record "$E2E_TMP/pipe"
refused_at_once "a dump into a pipe nobody reads" 2 --record "$E2E_TMP/x.rec" --dump "$E2E_TMP/pipe"
[ ! -e "$E2E_TMP/x.rec" ] || fail "the refused recording left a file behind"
echo "an earlier game" >"$E2E_TMP/kept.rec"
refused_at_once "a dump into a folder" 2 --record "$E2E_TMP/kept.rec" --dump "$E2E_TMP"
[ "$(cat "$E2E_TMP/kept.rec")" = "an earlier game" ] || fail "a refused recording emptied its file"
printf 'recording 1\n' >"$E2E_TMP/empty.rec"
refused_at_once "a recording without start" 1 --play "$E2E_TMP/empty.rec"
grep -q "never starts" "$E2E_TMP/refused.out" || fail "the missing start is not said"
printf 'ticks 2147483647 16\n' >"$E2E_TMP/forever.script"
ASAN_OPTIONS=detect_leaks=0 "$GAME/bouncero-replay" "$E2E_TMP/forever.script" >/dev/null \
    2>"$E2E_TMP/forever.err" && fail "bouncero-replay ran ticks 2147483647"
grep -q "line 1: the number of ticks must be a whole number from 1 to" "$E2E_TMP/forever.err" ||
    fail "ticks 2147483647: $(cat "$E2E_TMP/forever.err")"

# A recording that stops being writable (the file size limit): the game says so in its error box
# and plays on; the status says so at the end, and what was written replays.
REC="$E2E_TMP/limited.rec"
printf '#!/bin/sh\nulimit -f 8\nexec ./bouncero "$@"\n' >"$GAME/limited.sh"
chmod +x "$GAME/limited.sh"
START_PROGRAM=./limited.sh
START_ARGS="--record $REC"
start_game
serve
box=$(wait_error_box 60) || fail "no error box when the recording could not be written"
dismiss_error_box "$box"
sleep 0.5
game_running || fail "the game did not go on"
key Escape
wait_exit 10 || fail "still running after Esc"
[ "$GAME_STATUS" -eq 1 ] || fail "status $GAME_STATUS after the recording failed"
grep -q "bouncero: the recording $REC stopped at line [0-9]*: File too large" \
    "$E2E_TMP/game-$GAME_RUNS.log" || fail "the failure is not said at the end"
check_log
START_PROGRAM=./bouncero
"$GAME/bouncero-replay" "$REC" >"$E2E_TMP/limited.dump" 2>"$E2E_TMP/replay.err" ||
    fail "what was recorded does not replay: $(cat "$E2E_TMP/replay.err")"
[ "$(wc -l <"$E2E_TMP/limited.dump")" -gt 100 ] || fail "too little of the recording replays"
e2e_log "a recording that stopped being writable is reported, and replays up to there"

# A recording ended by SIGTERM in the middle of a game replays to the live dump, to the line.
REC="$E2E_TMP/term.rec"
LIVE="$E2E_TMP/term.dump"
START_ARGS="--record $REC --dump $LIVE"
start_game
serve
hold Left 1
kill -TERM "$GAME_PID"
wait_exit 1 || fail "still running ${GAME_EXIT_MS} ms after SIGTERM"
[ "$GAME_STATUS" -eq 143 ] || fail "status $GAME_STATUS after SIGTERM"
check_log
[ "$(wc -l <"$LIVE")" -gt 100 ] || fail "the live dump holds only $(wc -l <"$LIVE") lines"
replays_same "$REC" "$LIVE"
e2e_log "a recording ended by SIGTERM replays to the live dump ($(wc -l <"$LIVE") lines)"

# Each stop signal with an error box up (a bad level range at start-up): the box's process, a
# child of the game's, goes with it.
printf '1\r\nx\r\n' >"$GAME/System/Levels/Levels.txt"
for signal in TERM:143 INT:130 HUP:129; do
    GAME_RUNS=$((GAME_RUNS + 1))
    (cd "$GAME" && exec env SDL_VIDEODRIVER=x11 ./bouncero) >"$E2E_TMP/game-$GAME_RUNS.log" 2>&1 &
    GAME_PID=$!
    box=$(wait_error_box 30) || fail "no error box at start-up"
    children=$(ps -o pid= --ppid "$GAME_PID" | tr -d ' ')
    kill -"${signal%:*}" "$GAME_PID"
    wait_exit 1 || fail "still running ${GAME_EXIT_MS} ms after SIG${signal%:*} with a box up"
    [ "$GAME_STATUS" -eq "${signal#*:}" ] || fail "status $GAME_STATUS after SIG${signal%:*}"
    for child in $children; do
        [ -z "$(ps -o pid= -p "$child")" ] || fail "the box's process $child is left after SIG${signal%:*}"
    done
    sleep 0.2
    [ "$(error_box_count)" -eq 0 ] || fail "an error box is left on the screen"
    check_log
    e2e_log "SIG${signal%:*} with an error box up: status $GAME_STATUS in $GAME_EXIT_MS ms, box gone"
done
printf '1\r\n1\r\n' >"$GAME/System/Levels/Levels.txt"

# With the options dialog up.
start_game
key F2
sleep 0.5
kill -TERM "$GAME_PID"
wait_exit 1 || fail "still running ${GAME_EXIT_MS} ms after SIGTERM with the dialog up"
[ "$GAME_STATUS" -eq 143 ] || fail "status $GAME_STATUS after SIGTERM with the dialog up"
check_log

# --play leaves no scratch folder, stopped by a signal or refusing the recording.
mkdir "$E2E_TMP/play-tmp"
START_ARGS="--play $E2E_TMP/term.rec"
start_game TMPDIR="$E2E_TMP/play-tmp"
kill -TERM "$GAME_PID"
wait_exit 1 || fail "--play still running ${GAME_EXIT_MS} ms after SIGTERM"
[ "$GAME_STATUS" -eq 143 ] || fail "status $GAME_STATUS of --play after SIGTERM"
sed 's/^items .*/items 0123456789abcdef/' "$E2E_TMP/term.rec" >"$E2E_TMP/other.rec"
GAME_RUNS=$((GAME_RUNS + 1))
(cd "$GAME" && exec env TMPDIR="$E2E_TMP/play-tmp" SDL_VIDEODRIVER=x11 ./bouncero --play "$E2E_TMP/other.rec") \
    >"$E2E_TMP/game-$GAME_RUNS.log" 2>&1 &
GAME_PID=$!
box=$(wait_error_box 30) || fail "no error box for a recording made with other pictures"
dismiss_error_box "$box"
wait_exit 10 || fail "--play still running after its error box"
[ "$GAME_STATUS" -eq 1 ] || fail "status $GAME_STATUS of --play for other pictures"
[ -z "$(ls -A "$E2E_TMP/play-tmp")" ] || fail "--play left $(ls "$E2E_TMP/play-tmp") in its TMPDIR"
e2e_log "SIGTERM with the dialog up and --play end cleanly; --play leaves no scratch folder"
pass
