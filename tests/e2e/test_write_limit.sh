# The options dialog's OK under a file-size limit of 0 (ulimit -f 0), where every write of the
# settings fails as on a full disk: the error box comes up, the dialog stays open, both settings
# files stay as they were with no temporary beside them, and after Cancel the same game plays
# on: its blocks and paddle are there, a served ball breaks a block.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# A negative slow speed serves the ball upward, into the row of blocks just above it.
printf -- '-3\r\n5\r\n' >"$GAME/System/BallSpeed/Speed.txt"
printf '1\r\n1\r\n' >"$GAME/System/Levels/Levels.txt"
# A best score no game here reaches: no record is written, so the only writes are the dialog's.
printf '999999\r\n' >"$GAME/System/Result/MaxResult.txt"
printf '1\r\n1111111111\r\n' >"$GAME/System/Maps/Level1.txt"
# The middle of the block of column c in row 1 (as in test_options.sh).
BLOCK_Y=107
block_x() { echo $(($1 * 58 + 36)); }
DX=122
DY=195
at() { echo $((DX + $1)) $((DY + $2)); }
is_dark() {
    # shellcheck disable=SC2046
    near $(pixel "$1" "$2" "$3") 0 0 0 40
}
is_edit() {
    # shellcheck disable=SC2046
    near $(pixel "$1" "$2" "$3") 255 255 225 8
}
# blocks_standing FILE: how many of the ten blocks of row 1 show.
blocks_standing() {
    n=0
    for c in 0 1 2 3 4 5 6 7 8 9; do
        is_dark "$1" "$(block_x "$c")" "$BLOCK_Y" || n=$((n + 1))
    done
    echo "$n"
}
all_blocks() { [ "$(blocks_standing "$1")" -eq 10 ]; }
a_block_broken() { [ "$(blocks_standing "$1")" -lt 10 ]; }
# shellcheck disable=SC2046
dialog_shown() { is_edit "$1" $(at 112 48); }
dialog_gone() { ! dialog_shown "$1"; }
click() {
    # shellcheck disable=SC2046
    xdotool mousemove $(at "$1" "$2")
    sleep 0.1
    xdotool click 1
    sleep 0.1
}
settings_unchanged() {
    printf -- '-3\r\n5\r\n' | cmp -s - "$GAME/System/BallSpeed/Speed.txt" &&
        printf '1\r\n1\r\n' | cmp -s - "$GAME/System/Levels/Levels.txt"
}
SHOT="$E2E_TMP/now.png"

# The game itself runs under the limit; its folder and log were made before.
printf '#!/bin/sh\nulimit -f 0\nexec ./bouncero "$@"\n' >"$GAME/limited"
chmod +x "$GAME/limited"
START_PROGRAM=./limited
start_game

key space
wait_until 20 "level 1 laid out" all_blocks "$SHOT"
key F2
wait_until 10 "options dialog" dialog_shown "$SHOT"
click $((112 + 48)) $((184 + 9))
box=$(wait_error_box 10) || fail "no error box after OK under ulimit -f 0"
e2e_log "OK gave an error box"
shot "$E2E_TMP/box.png"
keep_shot "$E2E_TMP/box.png" write-limit-box.png
dismiss_error_box "$box"

sleep 0.3
shot "$E2E_TMP/after.png"
dialog_shown "$E2E_TMP/after.png" || fail "the dialog closed after the failed OK"
all_blocks "$E2E_TMP/after.png" || fail "the layout went after the failed OK"
settings_unchanged || fail "a settings file changed: $(od -c "$GAME/System/Levels/Levels.txt")"
left=$(find "$GAME/System" -name '*.new-*')
[ -z "$left" ] || fail "temporaries left: $left"
e2e_log "the dialog is open, the layout stands, both files are whole and as they were"

click $((208 + 44)) $((184 + 9))
wait_until 10 "dialog gone after Cancel" dialog_gone "$SHOT"
# The same game goes on: the paddle is there to serve, and the ball breaks a block.
key space
sleep 0.2
key space
wait_until 10 "a block broken after the serve" a_block_broken "$SHOT"
keep_shot "$SHOT" write-limit-play.png
[ -z "$(error_box)" ] || fail "an error box came up in play"
e2e_log "play goes on: $(blocks_standing "$SHOT") blocks left"

key Escape
wait_exit 5 || fail "still running ${GAME_EXIT_MS} ms after Esc"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after Esc"
pass
