# Full screen without a window manager on a 1280 x 1024 screen, taller than 4:3: the window
# covers the screen and the picture stands in its middle at its own size, with black bars on
# all four sides, not cropped at the top-left corner.
E2E_SCREEN=1280x1024x24
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

PANEL="$GAME/Pictures/Border/InfoField/Panel001.BMP"
LOGO="$GAME/Pictures/Info/StartLogo.BMP"

start_game
[ "$(geometry "$GAME_WIN")" = "0 0 1280 1024" ] ||
    fail "the full-screen window is at $(geometry "$GAME_WIN"), not 0 0 1280 1024"
# The 800 x 600 picture at 240, 212: its panel at 612, 25 of it.
wait_until 10 "the panel in the middle of the screen" shows_picture "$SHOT" "$PANEL" 852 237
shows_picture "$SHOT" "$LOGO" 440 212 || fail "the start logo is not in the middle of the screen"
none_lit "$SHOT" 0 0 240 1024 || fail "the screen left of the picture is not black"
none_lit "$SHOT" 1040 0 240 1024 || fail "the screen right of the picture is not black"
none_lit "$SHOT" 0 0 1280 212 || fail "the screen above the picture is not black"
none_lit "$SHOT" 0 812 1280 212 || fail "the screen below the picture is not black"
keep_shot "$SHOT" fullscreen-1280.png
e2e_log "full screen: the picture centred with bars all round"
quit_game 2
pass
