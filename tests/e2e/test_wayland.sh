# Native Wayland: the game with SDL's Wayland driver on weston (its X11 backend, a window on
# Xvfb). Full screen, it shows the playfield in weston's window; Space serves; F11 makes it a
# window and full screen again; another window's focus pauses it; Esc quits with status 0. Its
# window is titled "Bouncero" with the app id org.bouncero.Bouncero. When weston ends under it,
# it ends at once with one line and status 1.
#
# Weston's output fills the 1600 x 1200 screen: full screen shows the picture at twice its size,
# and a window of its own size fits with its title bar. (On an output the window does not fit,
# weston 10 shows a full screen entered from such a window some pixels off its corner.)
E2E_SCREEN=1600x1200x24
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
start_weston

# The panel and the start logo at twice their size, where they belong full screen.
PANEL="$E2E_TMP/panel.png"
LOGO="$E2E_TMP/logo.png"
convert "$GAME/Pictures/Border/InfoField/Panel001.BMP" -scale 200% "$PANEL"
convert "$GAME/Pictures/Info/StartLogo.BMP" -scale 200% "$LOGO"
full_screen() { shows_picture "$SHOT" "$PANEL" 1224 50; }
logo_gone() { ! shows_picture "$SHOT" "$LOGO" 400 0 50; }
# Two screenshots a moment apart: the playfield still, or not.
FIELD="16 16 1160 1160"
# shellcheck disable=SC2086
still() {
    cp "$SHOT" "$E2E_TMP/earlier.png"
    sleep 0.3
    shot "$SHOT"
    [ "$(changed_count "$E2E_TMP/earlier.png" "$SHOT" $FIELD)" -eq 0 ]
}
moving() { ! still; }

# WAYLAND_DEBUG lists what the game asks of the compositor: its window's title and app id.
launch_game SDL_VIDEODRIVER=wayland WAYLAND_DEBUG=client
wait_until "$E2E_WAIT" "the playfield full screen in weston's window" full_screen
shows_picture "$SHOT" "$LOGO" 400 0 || fail "no start logo on the playfield"
keep_shot "$SHOT" wayland.png
[ -z "$(game_window)" ] || fail "the game opened its window on X11, not on Wayland"
LOG="$E2E_TMP/game-$GAME_RUNS.log"
grep -q 'set_title("Bouncero")' "$LOG" || fail "the window's title is not \"Bouncero\""
grep -q 'set_app_id("org.bouncero.Bouncero")' "$LOG" ||
    fail "the app id is not org.bouncero.Bouncero"
e2e_log "full screen on weston, titled Bouncero, app id org.bouncero.Bouncero"

serve
wait_until 10 "the start logo gone after Space" logo_gone
wait_until 10 "the ball in play" moving
e2e_log "Space serves"

# F11: a window in weston's desktop, then full screen again.
key F11
windowed() { ! full_screen && ! all_black "$SHOT"; }
wait_until 10 "a window after F11" windowed
keep_shot "$SHOT" wayland-window.png
key F11
wait_until 10 "full screen again after F11" full_screen
e2e_log "F11: a window and back"

# Another client's window takes the focus: the game pauses, and plays on with the focus back.
weston-flower >"$E2E_TMP/flower.log" 2>&1 &
OTHER=$!
wait_until 10 "the game paused while another window has the focus" still
kill "$OTHER"
wait "$OTHER" 2>/dev/null
wait_until 10 "play again with the focus back" moving
e2e_log "paused while another window had the focus"

quit_game 10
e2e_log "Esc quits"

launch_game SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy
wait_until "$E2E_WAIT" "the playfield full screen again" full_screen
lose_display KILL "$WESTON_PID"
WESTON_PID=
e2e_log "weston ended under the game: one line, status 1"
pass
