# Full screen without a window manager on a 1280 x 1024 screen, taller than 4:3: the window
# covers the screen and the picture stands in its middle at its own size, with black bars on
# all four sides, not cropped at the top-left corner.
E2E_SCREEN=1280x1024x24
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

start_game
full_screen_centred 1280 1024
none_lit "$SHOT" 1040 0 240 1024 || fail "the screen right of the picture is not black"
none_lit "$SHOT" 0 0 1280 212 || fail "the screen above the picture is not black"
none_lit "$SHOT" 0 812 1280 212 || fail "the screen below the picture is not black"
keep_shot "$SHOT" fullscreen-1280.png
e2e_log "full screen: the picture centred with bars all round"
quit_game 2
pass
