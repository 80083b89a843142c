# The X server ends under the running game: the game ends at once with one line on stderr and
# status 1, rather than in the libraries' exit paths (Xlib's own handler exits through the
# static destructors, which abort in fontconfig). The same while an error box is up: SDL shows
# it from a child process, which ends quietly and leaves the line to the game.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# In play: the ball served.
start_game SDL_AUDIODRIVER=dummy
serve
sleep 0.5
lose_display TERM "$XVFB_PID"
XVFB_PID=
e2e_log "the X server ended in play: one line, status 1"

# A map with a bad cell: its error box is up when the server ends.
printf '1\r\n1\r\n' >"$GAME/System/Levels/Levels.txt"
printf '2\r\n1.x.......\r\n..........\r\n' >"$GAME/System/Maps/Level1.txt"
start_xvfb
start_game SDL_AUDIODRIVER=dummy
key space
wait_error_box 20 >/dev/null || fail "no error box for the bad map"
lose_display TERM "$XVFB_PID"
XVFB_PID=
e2e_log "the X server ended under an error box: one line, status 1"
pass
