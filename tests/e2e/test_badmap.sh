# A level map with a bad cell: when the start logo has gone and the map is read, one error box
# comes up; once it is dismissed no other follows, the game keeps drawing and serving, and Esc
# quits cleanly.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# Row 1 holds a block in column 0, then an "x" in column 2: the block is laid out before the
# reading stops at the bad cell.
printf '1\r\n1\r\n' >"$GAME/System/Levels/Levels.txt"
printf '2\r\n1.x.......\r\n..........\r\n' >"$GAME/System/Maps/Level1.txt"
BLOCK="$GAME/Pictures/Block/Block1.bmp"
# The middle of the field, below the blocks and above the paddle.
MID="8 145 583 370"

start_game
sleep 0.5
[ "$(error_box_count)" -eq 0 ] || fail "an error box is up before the map is read"

# Space lifts the logo; when it has gone the map is read and the error is reported.
key space
box=$(wait_error_box 20) || fail "no error box after the start logo left"
sleep 1
count=$(error_box_count)
[ "$count" -eq 1 ] || fail "$count error boxes are up, not one"
shot "$E2E_TMP/box.png"
e2e_log "one error box: $box"
dismiss_error_box "$box"

# No other box follows, while the game goes on.
sleep 3
count=$(error_box_count)
[ "$count" -eq 0 ] || fail "$count more error boxes came up after the first was dismissed"
game_running || fail "the program ended after the error box"

# What was laid out before the bad cell stays: the block in column 0 (at 8, 97), nothing in
# column 1.
shot "$SHOT"
shows_picture "$SHOT" "$BLOCK" 8 97 || fail "the block before the bad cell is not at 8, 97"
none_lit "$SHOT" 66 97 57 20 || fail "something stands in column 1, right of the bad cell's row start"
# shellcheck disable=SC2086
none_lit "$SHOT" $MID || fail "the middle of the field is not empty before a serve"
e2e_log "the block before the bad cell stands"

# The frame keeps being drawn: Space serves a ball, which moves. (Whether play counts as
# started after the failed map decides whether the first Space serves or, as after a clean
# start, only the second.)
ball_in_field() {
    # shellcheck disable=SC2086
    [ "$(lit_count "$SHOT" $MID)" -gt 0 ]
}
key space
sleep 0.3
shot "$SHOT"
if ! ball_in_field; then
    e2e_log "the first Space served nothing; Space again"
    key space
fi
wait_until 2 "ball after Space" ball_in_field
cp "$SHOT" "$E2E_TMP/served1.png"
sleep 0.15
shot "$E2E_TMP/served2.png"
# shellcheck disable=SC2086
moved=$(changed_count "$E2E_TMP/served1.png" "$E2E_TMP/served2.png" $MID)
[ "$moved" -gt 0 ] || fail "the picture stands still after the error"
e2e_log "a ball served after the error moves ($moved pixels changed)"

# Steering and more serves bring no further box.
keydown Left
for _ in 1 2 3 4 5 6; do
    key space
    sleep 0.5
done
keyup Left
count=$(error_box_count)
[ "$count" -eq 0 ] || fail "$count error boxes came up while playing on"
game_running || fail "the program ended while playing on"

key Escape
wait_exit 1 || fail "still running ${GAME_EXIT_MS} ms after Esc"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after Esc"
check_log
pass
