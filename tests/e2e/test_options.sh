# The options dialog in the real program: F2 opens it at 122, 195 over the running game; new
# values typed and a click on OK rewrite the level-range and speed files, the layout goes and
# the game-over panel comes down; Space then starts the next game at the new start level.
# From the keyboard, Return and keypad Enter close it as OK, and Esc as Cancel.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# Known settings, and maps that tell the levels apart by where their one block stands: level 1
# in column 0, level 2 in column 1, level 3 in column 2 (all left of where the panels come
# down, all above the dialog).
printf '3\r\n5\r\n' >"$GAME/System/BallSpeed/Speed.txt"
printf '1\r\n2\r\n' >"$GAME/System/Levels/Levels.txt"
printf '1\r\n1.........\r\n' >"$GAME/System/Maps/Level1.txt"
printf '1\r\n.1........\r\n' >"$GAME/System/Maps/Level2.txt"
printf '1\r\n..1.......\r\n' >"$GAME/System/Maps/Level3.txt"
# The middle of the block of column c in row 1: x = c * 58 + 8 + 28, y = 600 / 8 + 22 + 10.
BLOCK_Y=107
block_x() { echo $(($1 * 58 + 36)); }

# The dialog's place and the places of its controls on the screen.
DX=122
DY=195
at() { echo $((DX + $1)) $((DY + $2)); }

# is_near FILE X Y R G B [TOL]: true when the pixel is near the colour.
is_near() {
    # shellcheck disable=SC2046
    near $(pixel "$1" "$2" "$3") "$4" "$5" "$6" "${7:-8}"
}
is_dark() { is_near "$1" "$2" "$3" 0 0 0 40; }
is_edit() { is_near "$1" "$2" "$3" 255 255 225; }

SHOT="$E2E_TMP/now.png"

click() {
    # shellcheck disable=SC2046
    xdotool mousemove $(at "$1" "$2")
    sleep 0.1
    xdotool click 1
    sleep 0.1
}

# file_is FILE TEXT: the file holds exactly the text (printf escapes allowed).
file_is() {
    # shellcheck disable=SC2059
    printf "$2" | cmp -s - "$1"
}

# The game-over panel shows where it rests (its top-left corner at 200, 0): most of a grid of
# points of its picture that are not its transparent green match the screen.
panel_down() {
    panel="$GAME/Pictures/Info/GameOver.BMP"
    size=$(identify -format '%w %h' "$panel") || return 1
    w=${size% *}
    h=${size#* }
    total=0
    matched=0
    for gy in 1 2 3 4 5 6; do
        for gx in 1 2 3 4 5 6; do
            x=$((w * gx / 7))
            y=$((h * gy / 7))
            want=$(pixel "$panel" "$x" "$y")
            # shellcheck disable=SC2086
            near $want 0 255 0 0 && continue
            total=$((total + 1))
            # shellcheck disable=SC2086
            is_near "$1" $((200 + x)) "$y" $want 12 && matched=$((matched + 1))
        done
    done
    [ "$total" -gt 5 ] && [ $((matched * 10)) -ge $((total * 9)) ]
}

level_shown() {
    n=$2
    for c in 0 1 2; do
        if [ "$c" -eq "$((n - 1))" ]; then
            is_dark "$1" "$(block_x "$c")" "$BLOCK_Y" && return 1
        else
            is_dark "$1" "$(block_x "$c")" "$BLOCK_Y" || return 1
        fi
    done
    return 0
}
dialog_shown() { is_edit "$1" $(at 112 48); }
dialog_gone() { ! is_edit "$1" $(at 112 48); }

start_game
# Space: the start logo leaves and level 1 is laid out; two more Spaces serve the ball.
key space
wait_until 20 "level 1 layout" level_shown "$SHOT" 1
key space
sleep 0.2
key space
sleep 0.5

key F2
wait_until 10 "options dialog" dialog_shown "$SHOT"
sleep 0.3
shot "$E2E_TMP/open.png"
e2e_log "dialog open"
# The slow-speed edit fills 112, 40, 153 by 17 of the dialog, to the pixel: the dialog stands
# at 122, 195.
# shellcheck disable=SC2046
{
    is_edit "$E2E_TMP/open.png" $(at 112 48) && ! is_edit "$E2E_TMP/open.png" $(at 111 48) &&
        is_edit "$E2E_TMP/open.png" $(at 180 40) && ! is_edit "$E2E_TMP/open.png" $(at 180 39) &&
        is_edit "$E2E_TMP/open.png" $(at 264 56) && ! is_edit "$E2E_TMP/open.png" $(at 265 56) &&
        ! is_edit "$E2E_TMP/open.png" $(at 180 57)
} || fail "the slow-speed edit is not at 234, 235 to 386, 251"

# The game runs on behind it: outside the dialog the picture changes.
sleep 0.5
shot "$E2E_TMP/open2.png"
for f in open open2; do
    convert "$E2E_TMP/$f.png" -fill black -draw "rectangle $DX,$DY $((DX + 354)),$((DY + 208))" \
        "$E2E_TMP/$f-masked.png"
done
moved=$(compare -metric AE "$E2E_TMP/open-masked.png" "$E2E_TMP/open2-masked.png" null: 2>&1)
[ "${moved%% *}" != 0 ] || fail "nothing moves behind the dialog"
e2e_log "the game moves behind the dialog ($moved pixels changed)"

# New values: the focus starts in the slow-speed edit with its text selected, and Tab goes down
# the edits, each reached with its text selected.
key 9 Tab 6 Tab Tab 2 Tab 3
# The start level goes up by one on its spinner's right arrow and down by one on its left.
click $((265 + 25)) $((112 + 8))
click $((265 + 25)) $((112 + 8))
click $((265 + 8)) $((112 + 8))
# The slow-speed edit: click at its end, rub out and type again.
click 250 48
key BackSpace 4
sleep 0.3
shot "$E2E_TMP/typed.png"
dialog_shown "$E2E_TMP/typed.png" || fail "the dialog went away while typing"

click $((112 + 48)) $((184 + 9))
wait_until 10 "dialog gone after OK" dialog_gone "$SHOT"
file_is "$GAME/System/Levels/Levels.txt" '3\r\n3\r\n' ||
    fail "Levels.txt holds $(od -c "$GAME/System/Levels/Levels.txt" | head -n 2)"
file_is "$GAME/System/BallSpeed/Speed.txt" '4\r\n6\r\n' ||
    fail "Speed.txt holds $(od -c "$GAME/System/BallSpeed/Speed.txt" | head -n 2)"
e2e_log "OK wrote Levels.txt and Speed.txt"
[ -z "$(error_box)" ] || fail "an error box came up after OK"

wait_until 20 "game-over panel at rest" panel_down "$SHOT"
cp "$SHOT" "$E2E_TMP/gameover.png"
# No block is left of any level.
for c in 0 1 2; do
    is_dark "$E2E_TMP/gameover.png" "$(block_x "$c")" "$BLOCK_Y" ||
        fail "a block still stands in column $c after OK"
done
e2e_log "the layout is gone and the game-over panel is down"

# Space: the panel rises away and the next game starts at the new start level, 3.
key space
wait_until 20 "level 3 layout" level_shown "$SHOT" 3
cp "$SHOT" "$E2E_TMP/level3.png"
panel_down "$E2E_TMP/level3.png" && fail "the game-over panel is still down"
e2e_log "the next game starts at level 3"

# Paused with Alt no tick runs, yet the dialog shows, answers typing and goes on Cancel.
key alt
sleep 0.3
key F2
wait_until 10 "options dialog over the paused game" dialog_shown "$SHOT"
shot "$E2E_TMP/paused-open.png"
key x y z
sleep 0.3
shot "$E2E_TMP/paused-typed.png"
typed=$(compare -metric AE "$E2E_TMP/paused-open.png" "$E2E_TMP/paused-typed.png" null: 2>&1)
[ "${typed%% *}" != 0 ] || fail "typing over the paused game does not show"
click $((208 + 44)) $((184 + 9))
wait_until 10 "dialog gone after Cancel while paused" dialog_gone "$SHOT"
key alt
file_is "$GAME/System/Levels/Levels.txt" '3\r\n3\r\n' || fail "Cancel changed Levels.txt"
e2e_log "the dialog works over the paused game"

# From the keyboard: Return is OK, keypad Enter too, Esc is Cancel and does not quit the game.
key F2
wait_until 10 "options dialog for Return" dialog_shown "$SHOT"
key 8
key Return
wait_until 10 "dialog gone after Return" dialog_gone "$SHOT"
file_is "$GAME/System/BallSpeed/Speed.txt" '8\r\n6\r\n' ||
    fail "Return did not save the speed: $(od -c "$GAME/System/BallSpeed/Speed.txt" | head -n 2)"
[ -z "$(error_box)" ] || fail "an error box came up after Return"
e2e_log "Return closed the dialog as OK"

key F2
wait_until 10 "options dialog for keypad Enter" dialog_shown "$SHOT"
key Tab 4 KP_Enter
wait_until 10 "dialog gone after keypad Enter" dialog_gone "$SHOT"
file_is "$GAME/System/BallSpeed/Speed.txt" '8\r\n4\r\n' ||
    fail "keypad Enter did not save the speed: $(od -c "$GAME/System/BallSpeed/Speed.txt" | head -n 2)"
e2e_log "keypad Enter closed the dialog as OK"

key F2
wait_until 10 "options dialog for Esc" dialog_shown "$SHOT"
key 5 Tab 5
# Tab on to OK: its focus mark, a dotted frame in the captions' sky blue, shows.
key Tab Tab Tab Tab Tab Tab
sleep 0.3
shot "$E2E_TMP/ok-focused.png"
keep_shot "$E2E_TMP/ok-focused.png" options-ok-focused.png
# shellcheck disable=SC2046
{
    is_near "$E2E_TMP/ok-focused.png" $(at 116 186) 135 206 235 24 &&
        ! is_near "$E2E_TMP/open.png" $(at 116 186) 135 206 235 24
} || fail "no focus mark on OK"
key Escape
wait_until 10 "dialog gone after Esc" dialog_gone "$SHOT"
file_is "$GAME/System/BallSpeed/Speed.txt" '8\r\n4\r\n' || fail "Esc changed Speed.txt"
file_is "$GAME/System/Levels/Levels.txt" '3\r\n3\r\n' || fail "Esc changed Levels.txt"
sleep 0.5
game_running || fail "Esc in the dialog quit the game"
e2e_log "Esc closed the dialog as Cancel and the game goes on"

# Esc held past the keyboard's repeat delay (a real key press, which the X server repeats): the
# repeats after Cancel do not quit the game either.
key F2
wait_until 10 "options dialog for a held Esc" dialog_shown "$SHOT"
xdotool keydown Escape
sleep 1.5
xdotool keyup Escape
wait_until 10 "dialog gone after a held Esc" dialog_gone "$SHOT"
sleep 0.3
game_running || fail "Esc held in the dialog quit the game"
e2e_log "a held Esc closed the dialog and the game goes on"

key Escape
wait_exit 5 || fail "still running ${GAME_EXIT_MS} ms after Esc"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after Esc"
check_log
pass
