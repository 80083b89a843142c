# Full screen without a window manager on a 1920 x 1080 screen: the window covers the screen
# and the picture stands in its middle at the largest whole multiple (1), not cropped at the
# top-left corner. F11 gives an 800 x 600 window and full screen again. A window made smaller
# than the picture shows all of it scaled down smoothly, so thin strokes stay readable.
E2E_SCREEN=1920x1080x24
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

start_game
full_screen_centred 1920 1080
keep_shot "$SHOT" fullscreen-1920.png
FULL="$E2E_TMP/full.png"
convert "$SHOT" -crop 800x600+560+240 +repage "$FULL"
e2e_log "full screen: the picture centred"

key F11
wait_until 10 "an 800 x 600 window" window_size_is 800 600
set -- $(geometry "$GAME_WIN")
wait_until 10 "the panel in the window" shows_picture "$SHOT" "$PANEL" $(($1 + 612)) $(($2 + 25))
e2e_log "F11: a window at $1, $2"

# Half the size: the picture fills the 400 x 300 window; it reads like an averaged copy of
# the full-size one, clearly closer than a copy that only keeps every other pixel.
xdotool windowsize "$GAME_WIN" 400 300
sleep 1
set -- $(geometry "$GAME_WIN")
[ "$3 $4" = "400 300" ] || fail "the window is $3 x $4 after the resize, not 400 x 300"
shot "$SHOT"
convert "$SHOT" -crop 400x300+"$1"+"$2" +repage "$E2E_TMP/small.png"
keep_shot "$E2E_TMP/small.png" window-400.png
convert "$FULL" -filter Box -resize 50% "$E2E_TMP/averaged.png"
convert "$FULL" -sample 50% "$E2E_TMP/sampled.png"
error_to() { compare -metric RMSE "$E2E_TMP/small.png" "$1" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
averaged=$(error_to "$E2E_TMP/averaged.png")
sampled=$(error_to "$E2E_TMP/sampled.png")
e2e_log "the small window differs by $averaged from an averaged copy, $sampled from a sampled one"
awk -v a="$averaged" -v s="$sampled" 'BEGIN { exit !(a < 0.06 && a < s * 0.75) }' ||
    fail "the small window is not scaled down smoothly ($averaged against $sampled)"

key F11
wait_until 10 "full screen again" window_size_is 1920 1080
wait_until 10 "the panel in the middle again" shows_picture "$SHOT" "$PANEL" 1172 265
e2e_log "F11 again: full screen"

quit_game 2
pass
