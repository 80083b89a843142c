# Right after start-up the screen shows the framed playfield and the scoreboard: the frame
# pieces where they belong, the information panel at 612, 25, the score and blocks-left rows
# reading 0, the level and best-score rows written, and five ship icons.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# Level 10 and a best score of 100 give the level row "10" and the best row "100": digits
# that can be told apart from each other and from a blank cell.
printf '10\r\n10\r\n' >"$GAME/System/Levels/Levels.txt"
printf '100\r\n' >"$GAME/System/Result/MaxResult.txt"
PANEL="$GAME/Pictures/Border/InfoField/Panel001.BMP"

start_game
sleep 1
START="$E2E_TMP/start.png"
shot "$START"
keep_shot "$START" playfield.png

# expect_lit X Y W H WHAT / expect_dark X Y W H WHAT: every pixel of the rectangle has colour,
# or none has.
expect_lit() {
    all_lit "$START" "$1" "$2" "$3" "$4" ||
        fail "$5: only $(lit_count "$START" "$1" "$2" "$3" "$4") of $(($3 * $4)) pixels of $3 x $4 at $1, $2 drawn"
}
expect_dark() {
    none_lit "$START" "$1" "$2" "$3" "$4" ||
        fail "$5: $(lit_count "$START" "$1" "$2" "$3" "$4") pixels of $3 x $4 at $1, $2 drawn on the black field"
}

# The frame. The start logo covers x 200 to 583 of the top 420 rows; the paddle stands at
# y 520 in the middle; the rest of the field inside the frame is black.
expect_lit 0 0 599 4 "top bar (y 0 to 3 from x 0)"
expect_dark 8 4 192 1 "the field under the top bar"
expect_lit 0 0 8 600 "left wall (x 0 to 7)"
expect_dark 8 4 1 560 "the field right of the left wall"
expect_lit 591 0 8 564 "right wall (x 591 to 598)"
expect_dark 590 4 1 560 "the field left of the right wall"
expect_lit 0 564 599 3 "bottom bar (from y 564)"
expect_lit 0 564 8 36 "bottom-left corner (0, 564)"
expect_dark 8 563 583 1 "the field over the bottom bar"
# The clamps that tie the right wall to the scoreboard start at x 598, at y 100, 230 and
# 400; the gaps between them are black.
expect_lit 599 100 1 44 "upper clamp (598, 100)"
expect_lit 599 230 1 96 "middle clamp (598, 230)"
expect_lit 599 400 1 44 "lower clamp (598, 400)"
expect_dark 599 4 1 96 "the gap above the upper clamp"
expect_dark 599 144 1 86 "the gap between the upper and middle clamps"
expect_dark 599 326 1 74 "the gap between the middle and lower clamps"
expect_dark 599 444 1 120 "the gap below the lower clamp"
expect_dark 8 4 192 500 "the field left of the start logo"
e2e_log "frame pieces in place"

# The information panel: its picture matches best with its corner at 612, 25; one pixel off
# in any direction matches clearly worse.
at=$(picture_match "$START" "$PANEL" 612 25)
[ "$at" -ge 90 ] || fail "the information panel matches only $at per cent at 612, 25"
for off in "611 25" "613 25" "612 24" "612 26"; do
    # shellcheck disable=SC2086
    beside=$(picture_match "$START" "$PANEL" $off)
    [ "$beside" -lt $((at - 3)) ] ||
        fail "the information panel matches $beside per cent at $off, $at at 612, 25"
done
e2e_log "information panel at 612, 25 ($at per cent of its pixels)"

# The digit rows: cell k of a row stands at x = 624 + 18 k, 24 wide, the next cell covering
# its right 6 pixels; each shows a 18 x 28 area of its own. Row tops: score 54, blocks left
# 120, level 186, best 252.
cell() {
    convert "$START" -crop "18x28+$((624 + 18 * $2))+$1" +repage "$E2E_TMP/cell-$1-$2.png"
    echo "$E2E_TMP/cell-$1-$2.png"
}
same() {
    n=$(compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1)
    [ "${n%% *}" -eq 0 ]
}
SCORE=54
LEFT=120
LEVEL=186
BEST=252
BLANK=$(cell $SCORE 5)
ZERO=$(cell $SCORE 0)
same "$ZERO" "$BLANK" && fail "the score row shows no digit in its first cell"
same "$(cell $LEFT 0)" "$ZERO" || fail "the blocks-left row does not start with the score row's 0"
for k in 1 2 3 4 6 7 8; do
    same "$(cell $SCORE $k)" "$BLANK" || fail "cell $k of the score row is not blank"
    same "$(cell $LEFT $k)" "$BLANK" || fail "cell $k of the blocks-left row is not blank"
done
e2e_log "score and blocks-left rows read 0"

ONE=$(cell $LEVEL 0)
same "$ONE" "$BLANK" && fail "the level row is blank"
same "$ONE" "$ZERO" && fail "the level row starts with 0, not 1"
same "$(cell $LEVEL 1)" "$ZERO" || fail "the level row does not read 10"
same "$(cell $LEVEL 2)" "$BLANK" || fail "the level row's third cell is not blank"
same "$(cell $BEST 0)" "$ONE" || fail "the best row does not start with 1"
same "$(cell $BEST 1)" "$ZERO" || fail "the best row's second digit is not 0"
same "$(cell $BEST 2)" "$ZERO" || fail "the best row's third digit is not 0"
same "$(cell $BEST 3)" "$BLANK" || fail "the best row's fourth cell is not blank"
e2e_log "level row reads 10, best row 100"

# Ship icons: five alike, 28 apart from x 626 at y 318, each over the panel's empty ship
# window; left of the first and right of the last the panel shows alone.
ship() {
    convert "$START" -crop "28x24+$1+318" +repage "$E2E_TMP/ship-$1.png"
    echo "$E2E_TMP/ship-$1.png"
}
# bare_panel X Y W H: true when the screen's rectangle shows the information panel's own
# pixels there, nothing drawn over them.
bare_panel() {
    convert "$START" -crop "$3x$4+$1+$2" +repage "$E2E_TMP/bare-screen.png"
    convert "$PANEL" -crop "$3x$4+$(($1 - 612))+$(($2 - 25))" +repage "$E2E_TMP/bare-panel.png"
    same "$E2E_TMP/bare-screen.png" "$E2E_TMP/bare-panel.png"
}
FIRST=$(ship 626)
bare_panel 626 318 28 24 && fail "no ship icon at 626, 318"
for i in 2 3 4 5; do
    x=$((626 + 28 * (i - 1)))
    same "$(ship $x)" "$FIRST" || fail "ship icon $i at $x, 318 differs from the first"
done
bare_panel 614 318 12 24 || fail "something stands left of the first ship icon"
bare_panel 766 318 26 24 || fail "something stands right of the fifth ship icon"
bare_panel 626 312 140 6 || fail "something stands above the ship icons"
bare_panel 626 342 140 6 || fail "something stands below the ship icons"
e2e_log "five ship icons from 626, 318"

key Escape
wait_exit 5 || fail "still running ${GAME_EXIT_MS} ms after Esc"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after Esc"
check_log
pass
