# A whole game played with the keys: the start logo, the level laid out, the serve, the help
# panel, sound on and off, pause, lives lost one by one to the game-over panel, the next game
# on the same level, and Esc.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# Fast balls and one level whose blocks are easy to find: two rows, several kinds that drop
# nothing, with blocks left of x 200 where the panels never come.
printf '16\r\n24\r\n' >"$GAME/System/BallSpeed/Speed.txt"
printf '1\r\n1\r\n' >"$GAME/System/Levels/Levels.txt"
ROW1='12.35.6...'
ROW2='.3.6.1.2.5'
printf '2\r\n%s\r\n%s\r\n' "$ROW1" "$ROW2" >"$GAME/System/Maps/Level1.txt"
PICTURES="$GAME/Pictures"
SOUND="$E2E_TMP/sound.raw"

# Three points of each cell of the map (x, y inside a 57 x 20 block), with what a block's
# picture shows there or black for an empty cell. A cell of row r, column c has its top-left
# corner at 8 + 58 c, 75 + 22 r.
POINTS="10 10 28 6 46 14"
CELLS="$E2E_TMP/cells"
: >"$CELLS"
r=1
for row in "$ROW1" "$ROW2"; do
    for c in 0 1 2 3 4 5 6 7 8 9; do
        kind=$(printf '%s' "$row" | cut -c $((c + 1)))
        # shellcheck disable=SC2086
        set -- $POINTS
        while [ $# -ge 2 ]; do
            x=$((8 + 58 * c + $1))
            y=$((75 + 22 * r + $2))
            if [ "$kind" = . ]; then
                want="0 0 0"
            else
                want=$(pixel "$PICTURES/Block/Block$kind.bmp" "$1" "$2")
            fi
            echo "$c $x $y $want" >>"$CELLS"
            shift 2
        done
    done
    r=$((r + 1))
done

# cells_match SHOT FIRST LAST [blank]: true when every point of the map's columns FIRST to LAST
# shows what the map puts there (with "blank", when all of them are black).
cells_match() {
    # shellcheck disable=SC2046
    pixels "$1" $(awk -v a="$2" -v b="$3" '$1 >= a && $1 <= b { print $2, $3 }' "$CELLS") \
        >"$E2E_TMP/cells-got"
    awk -v a="$2" -v b="$3" '$1 >= a && $1 <= b' "$CELLS" | paste -d ' ' - "$E2E_TMP/cells-got" |
        awk -v blank="$4" '{
            if (blank == "blank") { r = 0; g = 0; b = 0 } else { r = $4; g = $5; b = $6 }
            d = $7 - r; if (d < 0) d = -d; if (d > 12) bad++
            d = $8 - g; if (d < 0) d = -d; if (d > 12) bad++
            d = $9 - b; if (d < 0) d = -d; if (d > 12) bad++
        } END { exit bad > 0 }'
}
level_shown() { cells_match "$SHOT" 0 9; }

# The middle of the field, between the blocks (down to y 141) and the paddle (from y 520).
MID="8 145 583 370"
# shellcheck disable=SC2086
mid_lit() { lit_count "$1" $MID; }

# The five ship icons, 28 x 24 each from 626, 318: ship_states SHOT prints one letter per icon,
# F when it looks as the icons did at start, E otherwise.
SHIPS_FULL="$E2E_TMP/ships-full.png"
ship_states() {
    convert "$1" -crop 140x24+626+318 +repage "$E2E_TMP/ships-now.png"
    convert "$SHIPS_FULL" "$E2E_TMP/ships-now.png" -compose difference -composite \
        -threshold 4% -grayscale Rec709Luma -crop 28x24 +repage -format '%[fx:maxima > 0 ? 1 : 0]' \
        info: | sed 's/0/F/g; s/1/E/g'
}

panel_shown() { shows_picture "$SHOT" "$PICTURES/Info/$1.BMP" 200 0; }
panel_gone() { [ "$(picture_match "$SHOT" "$PICTURES/Info/$1.BMP" 200 0)" -lt 30 ]; }

# sound_bytes FROM TO: how many bytes of the sound written between the two file sizes are not
# silence.
sound_size() { wc -c <"$SOUND"; }
sound_bytes() { tail -c +$(($1 + 1)) "$SOUND" | head -c $(($2 - $1)) | tr -d '\000' | wc -c; }
# fire SECONDS: holds Shift (the fire key) that long.
fire() {
    keydown shift
    sleep "$1"
    keyup shift
}

start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$SOUND"
[ -f "$SOUND" ] || fail "the program opened no sound device on the disk driver"

# The start logo is up; no block is laid out yet.
wait_until 10 "start logo" panel_shown StartLogo
cp "$SHOT" "$E2E_TMP/logo.png"
convert "$SHOT" -crop 140x24+626+318 +repage "$SHIPS_FULL"
cells_match "$SHOT" 0 2 blank || fail "blocks are laid out under the start logo"
e2e_log "start logo shown"

# Space lifts the logo; when it has gone the level is laid out.
key space
wait_until 20 "level layout" level_shown
panel_gone StartLogo || fail "the level is laid out while the start logo is still down"
cp "$SHOT" "$E2E_TMP/level.png"
[ "$(mid_lit "$SHOT")" -eq 0 ] || fail "something is in the middle of the field before a serve"
e2e_log "level laid out"

# The paddle goes to the left wall and stays there for the rest of the game: there the boss,
# which follows it, never stands right over it, so it drops no bomb on it.
keydown Left

# The first Space after the logo has gone serves nothing.
key space
sleep 0.8
shot "$E2E_TMP/no-serve.png"
[ "$(mid_lit "$E2E_TMP/no-serve.png")" -eq 0 ] || fail "the first Space after the logo served"

# Sound, while the paddle waits for the serve: the gun (Shift) is heard; after F3 nothing is,
# whatever happens; after F3 again it is.
a=$(sound_size)
fire 0.6
sleep 0.4
b=$(sound_size)
[ "$b" -gt "$a" ] || fail "the sound device writes nothing"
heard=$(sound_bytes "$a" "$b")
[ "$heard" -gt 0 ] || fail "firing makes no sound"
key F3
sleep 1.5
a=$(sound_size)
fire 0.6
sleep 1.5
b=$(sound_size)
heard=$(sound_bytes "$a" "$b")
[ "$heard" -eq 0 ] || fail "$heard bytes of sound with the sound switched off"
key F3
sleep 0.2
a=$(sound_size)
fire 0.6
sleep 0.4
b=$(sound_size)
heard=$(sound_bytes "$a" "$b")
[ "$heard" -gt 0 ] || fail "no sound after F3 switched it on again"
e2e_log "F3 switches the sound off and on"

# The second Space serves, and the ball moves, once the shots have flown out.
mid_empty() { [ "$(mid_lit "$SHOT")" -eq 0 ]; }
wait_until 10 "the middle of the field clear of shots before the serve" mid_empty
key space
ball_shown() { [ "$(mid_lit "$SHOT")" -gt 0 ]; }
wait_until 5 "a ball after the second Space" ball_shown
cp "$SHOT" "$E2E_TMP/served1.png"
# shellcheck disable=SC2086
ball_moved() { [ "$(changed_count "$E2E_TMP/served1.png" "$SHOT" $MID)" -gt 0 ]; }
wait_until 5 "the ball moving" ball_moved
# shellcheck disable=SC2086
e2e_log "served: the ball moves ($(changed_count "$E2E_TMP/served1.png" "$SHOT" $MID) pixels changed)"

# Alt pauses: the paused banner comes (centred between the panels and the paddle) and the
# picture stands still; Alt again and it moves on.
paused_banner() { [ "$(lit_count "$SHOT" 150 430 300 40)" -gt 2000 ]; }
key alt
wait_until 5 "the paused banner" paused_banner
cp "$SHOT" "$E2E_TMP/paused1.png"
sleep 1
shot "$E2E_TMP/paused2.png"
still=$(changed_count "$E2E_TMP/paused1.png" "$E2E_TMP/paused2.png")
[ "$still" -eq 0 ] || fail "$still pixels changed in a second of pause"
key alt
moved_on() { [ "$(changed_count "$E2E_TMP/paused2.png" "$SHOT")" -gt 0 ]; }
wait_until 5 "the game moving on after Alt" moved_on
resumed=$(changed_count "$E2E_TMP/paused2.png" "$SHOT")
e2e_log "Alt paused and resumed ($resumed pixels changed after resuming)"

# F1 brings the help panel down to rest at the top; F1 again sends it away.
key F1
wait_until 10 "help panel at rest" panel_shown HelpPanel
e2e_log "help panel down"
key F1
wait_until 10 "help panel gone" panel_gone HelpPanel
e2e_log "help panel gone"

# Losing: the paddle still at the left wall, balls served again and again and let fall. Every
# lost ball costs life energy; once it is low, every lost ball costs a ship. With one ship left,
# a new paddle and a serve, and no more Space: the next Space would lift the game-over panel.
deadline=$(($(now_ms) + 180000))
shot "$SHOT"
last=$(ship_states "$SHOT")
case $last in
FFFFF | FFFFE | FFFEE | FFEEE) ;;
*) fail "ship icons $last before losing balls" ;;
esac
e2e_log "ships: $last"
while :; do
    shot "$SHOT"
    ships=$(ship_states "$SHOT")
    if [ "$ships" != "$last" ]; then
        e2e_log "ships: $ships"
        # One ship at a time, from the right.
        case "$last:$ships" in
        FFFFF:FFFFE | FFFFE:FFFEE | FFFEE:FFEEE | FFEEE:FEEEE) ;;
        *) fail "ship icons went from $last to $ships" ;;
        esac
        last=$ships
    fi
    [ "$ships" = FEEEE ] && break
    game_running || fail "the program ended while losing balls"
    [ "$(now_ms)" -lt "$deadline" ] || fail "still $ships after three minutes of lost balls"
    # One Space a look at the ships: at most one ball, so at most one ship, between two looks.
    key space
    sleep 0.1
done
key space
sleep 0.3
key space
e2e_log "last ship in play"
wait_until 60 "game-over panel at rest" panel_shown GameOver
keyup Left
cp "$SHOT" "$E2E_TMP/gameover.png"
[ "$(ship_states "$SHOT")" = EEEEE ] || fail "ship icons $(ship_states "$SHOT") under the game-over panel"
cells_match "$SHOT" 0 2 blank || fail "blocks still stand under the game-over panel"
e2e_log "game over: five empty ships, no blocks"

# Space lifts the panel; the next game starts on the same level, all blocks back and five ships.
key space
wait_until 20 "next game's layout" level_shown
panel_gone GameOver || fail "the level is laid out while the game-over panel is still down"
ships_full() { [ "$(ship_states "$SHOT")" = FFFFF ]; }
wait_until 5 "five ships in the next game" ships_full
# The level row reads as it did in the first game.
same_level=$(changed_count "$E2E_TMP/level.png" "$SHOT" 624 186 42 28)
[ "$same_level" -eq 0 ] || fail "the level row changed for the next game"
e2e_log "next game: level laid out again, five ships"

key Escape
wait_exit 1 || fail "still running ${GAME_EXIT_MS} ms after Esc"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after Esc"
check_log
pass
