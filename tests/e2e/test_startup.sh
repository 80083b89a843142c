# The program opens its full-screen window, shows frames, and quits on Esc with status 0
# within a second; without a sound device it does the same.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# run_and_quit LABEL [VAR=value ...]: one start, look and quit, with the settings given.
run_and_quit() {
    label=$1
    shift
    start_game "$@"
    e2e_log "$label: window $GAME_WIN shows frames"

    # Full screen: the window covers the 800 x 600 screen from its top-left corner.
    geometry=$(xwininfo -id "$GAME_WIN" |
        awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
             /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
    [ "$geometry" = "0 0 800 600" ] || fail "$label: window at x y w h = $geometry"

    # A clean start reports no error.
    sleep 1
    box=$(error_box)
    [ -z "$box" ] || fail "$label: an error box is up at start"
    game_running || fail "$label: the program ended by itself"

    # Still presenting: a moment later the screen is not black either.
    shot "$E2E_TMP/running.png"
    all_black "$E2E_TMP/running.png" && fail "$label: the screen went black"

    key Escape
    wait_exit 1 || fail "$label: still running ${GAME_EXIT_MS} ms after Esc"
    [ "$GAME_STATUS" -eq 0 ] || fail "$label: exit status $GAME_STATUS after Esc"
    check_log
    e2e_log "$label: quit on Esc in $GAME_EXIT_MS ms"
}

run_and_quit "default sound"
run_and_quit "no sound driver" SDL_AUDIODRIVER=no-such-driver
run_and_quit "no sound device" SDL_AUDIODRIVER=alsa AUDIODEV=hw:99,0
pass
