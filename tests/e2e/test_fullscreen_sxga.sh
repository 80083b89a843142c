# Full screen without a window manager on a 1280 x 1024 screen, taller than 4:3: the window
# covers the screen and the picture fills its width at 1280 x 960, with black bars above and
# below, not cropped at the top-left corner.
E2E_SCREEN=1280x1024x24
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

start_game
full_screen_centred 1280 1024
[ "$PICTURE_X $PICTURE_Y $PICTURE_W $PICTURE_H" = "0 32 1280 960" ] ||
    fail "the picture is at $PICTURE_X $PICTURE_Y $PICTURE_W $PICTURE_H, not 0 32 1280 960"
keep_shot "$SHOT" fullscreen-1280.png
e2e_log "full screen: the picture at 1280 x 960 with bars above and below"
quit_game 2
pass
