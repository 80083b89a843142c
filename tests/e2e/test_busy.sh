# A busy moment of play: the boss at the top, shots flying, the ball among blocks that drop
# bombs, gun pickups and fruit. Of screenshots taken every half second the busiest (the most
# lit pixels around the blocks) is kept (E2E_OUT) and must still show the boss.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# Fast balls, and three low rows of blocks that drop something on every hit (kinds 4, 7 and
# 8), just above the paddle: a ball that comes off the paddle hits them at once.
printf '8\r\n12\r\n' >"$GAME/System/BallSpeed/Speed.txt"
printf '1\r\n1\r\n' >"$GAME/System/Levels/Levels.txt"
{
    printf '16\r\n'
    n=1
    while [ $n -le 13 ]; do
        printf '..........\r\n'
        n=$((n + 1))
    done
    printf '4747474747\r\n8484848484\r\n7878787878\r\n'
} >"$GAME/System/Maps/Level1.txt"

# busyness SHOT: the lit pixels of the playfield outside the band of blocks (y 383 to 446),
# which only loses pixels as blocks break: what moves, falls and flies.
busyness() {
    echo $(($(lit_count "$1" 8 4 583 379) + $(lit_count "$1" 8 447 583 117)))
}
# boss_left SHOT: prints the x of the leftmost lit pixel in the boss's strip (y 4 to 60), or
# nothing when the strip is black.
boss_left() {
    lit=$(lit_count "$1" 8 4 583 57)
    [ "$lit" -gt 0 ] || return 0
    convert "$1" -crop 583x57+8+4 +repage -trim -format '%[fx:page.x + 8]' info:
}
boss_right_side() {
    x=$(boss_left "$SHOT")
    [ -n "$x" ] && [ "$x" -ge 400 ]
}
level_shown() { shows_picture "$SHOT" "$GAME/Pictures/Block/Block4.bmp" 8 383; }

start_game
key space
wait_until 20 "level layout" level_shown
[ -n "$(boss_left "$SHOT")" ] || fail "no boss at the top of the field"

# The boss walks after the paddle and stops right over it when it comes from the left, just
# right of it when it comes from the right; only there do the paddle's shots pass it by. So:
# the paddle to the right wall until the boss has followed, then to the left wall for good.
keydown Right
wait_until 15 "boss following the paddle to the right" boss_right_side
keyup Right
keydown Left
sleep 0.5
shot "$E2E_TMP/calm.png"
e2e_log "boss at x $(boss_left "$E2E_TMP/calm.png"), the paddle at the left wall"

# Play: fire held, a ball served whenever there is none (a Space also brings a new paddle
# after a bomb), a screenshot every half second.
key space
keydown shift
best=
most=0
shots=0
n=1
while [ $n -le 14 ]; do
    key space
    sleep 0.5
    now="$E2E_TMP/busy-$n.png"
    shot "$now"
    lit=$(busyness "$now")
    if [ "$lit" -gt "$most" ]; then
        most=$lit
        best=$now
    fi
    # Shots rise from the paddle at the left wall, above the blocks: gun 4 fires two, 12
    # pixels wide at x 12 and 138.
    flying=$(($(lit_count "$now" 12 62 12 320) + $(lit_count "$now" 138 62 12 320)))
    [ "$flying" -gt "$shots" ] && shots=$flying
    n=$((n + 1))
done
keyup shift
keyup Left
game_running || fail "the program ended during play"
keep_shot "$best" busy.png
e2e_log "busiest screenshot: $(basename "$best"), $most pixels lit"

[ "$shots" -gt 0 ] || fail "no shot flew while fire was held"
# The boss is still up there, right of where the shots fly.
boss=$(lit_count "$best" 160 4 431 57)
[ "$boss" -ge 1000 ] || fail "the boss's strip is empty in the busiest screenshot ($boss lit)"
e2e_log "boss ($boss pixels) in the busiest screenshot; shots flew"

key Escape
wait_exit 1 || fail "still running ${GAME_EXIT_MS} ms after Esc"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after Esc"
check_log
pass
