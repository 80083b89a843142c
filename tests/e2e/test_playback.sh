# Watching a recorded game with --play: a short game is recorded, then shown in the window at
# its pace. The paddle moves as it was steered; Space pauses the playback (the banner says so
# and the picture stands still, whatever else the player presses) and resumes it; at its end
# the playback says so and waits for Esc. A recording made with other pictures is refused in
# an error box.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
REC="$E2E_TMP/short.rec"

# The game to watch: the serve, then the paddle steered right, left and right again (long
# enough that the playback is still going when it is paused and resumed below).
START_ARGS="--record $REC"
start_game
serve
hold Right 1.5
hold Left 1.5
hold Right 1.5
quit_game 10
grep -q '^press.* right' "$REC" || fail "the recording holds no Right pressed"

# The banners stand centred over the playfield between y 430 and 520; the paddle below them.
BANNERS="150 430 300 90"
# shellcheck disable=SC2086
banner_shown() { [ "$(lit_count "$SHOT" $BANNERS)" -gt 2000 ]; }
PADDLE="0 520 590 40"
FIRST="$E2E_TMP/first.png"
# shellcheck disable=SC2086
paddle_moved() { [ "$(changed_count "$FIRST" "$SHOT" $PADDLE)" -gt 200 ]; }
# still: two screenshots half a second apart are the same picture.
still() {
    shot "$E2E_TMP/still-a.png"
    sleep 0.5
    shot "$E2E_TMP/still-b.png"
    [ "$(changed_count "$E2E_TMP/still-a.png" "$E2E_TMP/still-b.png")" -eq 0 ]
}

START_ARGS="--play $REC"
start_game
shot "$FIRST"
wait_until 20 "the recorded paddle moving" paddle_moved
e2e_log "the playback shows the game as it was steered"

key space
wait_until 5 "the paused banner after Space" banner_shown
keep_shot "$SHOT" playback-paused.png
still || fail "the picture moves while the playback is paused"
# The player's own keys do not reach the recorded game.
key F1
keydown Left
sleep 0.5
keyup Left
key F2
still || fail "a key of the player's changed the paused playback"
[ "$(changed_count "$SHOT" "$E2E_TMP/still-b.png")" -eq 0 ] ||
    fail "the player's keys changed the picture of the paused playback"
key space
moving() { ! still; }
wait_until 10 "the playback going on after Space again" moving
e2e_log "Space pauses and resumes; the player's keys are ignored"

# The end: a banner, and the picture stays until Esc.
ended() { banner_shown && still; }
wait_until 30 "the end of the recording shown" ended
keep_shot "$SHOT" playback-ended.png
sleep 1
game_running || fail "the playback ended without waiting for Esc"
quit_game 10
e2e_log "the end is shown until Esc"

# Another set of pictures: the pictures' checksum differs, and the recording is not shown.
sed 's/^items .*/items 0123456789abcdef/' "$REC" >"$E2E_TMP/other.rec"
START_ARGS="--play $E2E_TMP/other.rec"
GAME_RUNS=$((GAME_RUNS + 1))
# shellcheck disable=SC2086
(cd "$GAME" && exec env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 ./bouncero $START_ARGS) \
    >"$E2E_TMP/game-$GAME_RUNS.log" 2>&1 &
GAME_PID=$!
box=$(wait_error_box 30) || fail "no error box for a recording made with other pictures"
dismiss_error_box "$box"
wait_exit 10 || fail "still running after the error box"
[ "$GAME_STATUS" -eq 1 ] || fail "exit status $GAME_STATUS for a recording made with other pictures"
check_log
e2e_log "a recording made with other pictures is refused"
pass
