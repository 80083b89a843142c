# The desktop knows the game by its name: the game window is titled "Bouncero" (WM_NAME and
# _NET_WM_NAME), full screen and in a window, and its WM_CLASS is the desktop entry's id, which
# the entry names as its StartupWMClass. The form's internal caption "GameForm" is on no window
# at any time.
E2E_SCREEN=1024x768x24
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
start_wm
ENTRY="$(dirname "$0")/../../dist/org.bouncero.Bouncero.desktop"

# Every name on the screen, from the start on, until the game window is up.
launch_game
: >"$E2E_TMP/names"
deadline=$(($(now_ms) + E2E_WAIT * 1000))
while [ -z "$(game_window)" ] && [ "$(now_ms)" -lt "$deadline" ]; do
    xwininfo -root -tree 2>/dev/null | grep '"' >>"$E2E_TMP/names"
    sleep 0.02
done
wait_window
wait_presented

# expect_names WHERE: the game window's title and class read as they should.
expect_names() {
    xprop -id "$GAME_WIN" WM_NAME | grep -qx 'WM_NAME(STRING) = "Bouncero"' ||
        fail "$1: $(xprop -id "$GAME_WIN" WM_NAME)"
    xprop -id "$GAME_WIN" _NET_WM_NAME | grep -qx '_NET_WM_NAME(UTF8_STRING) = "Bouncero"' ||
        fail "$1: $(xprop -id "$GAME_WIN" _NET_WM_NAME)"
    xprop -id "$GAME_WIN" WM_CLASS |
        grep -qx 'WM_CLASS(STRING) = "org.bouncero.Bouncero", "org.bouncero.Bouncero"' ||
        fail "$1: $(xprop -id "$GAME_WIN" WM_CLASS)"
    xwininfo -root -tree | grep '"' >>"$E2E_TMP/names"
}
expect_names "full screen"
grep -qx 'StartupWMClass=org.bouncero.Bouncero' "$ENTRY" ||
    fail "the desktop entry does not name the window class org.bouncero.Bouncero"

# In a window, and full screen again.
key F11
wait_until 10 "a window after F11" window_size_is 800 600
expect_names "in a window"
key F11
wait_until 10 "full screen after F11" window_size_is 1024 768
expect_names "full screen again"
if grep GameForm "$E2E_TMP/names" >&2; then
    fail "a window bore the form's own caption"
fi
e2e_log "titled Bouncero, class org.bouncero.Bouncero, full screen and in a window"
quit_game 2
pass
