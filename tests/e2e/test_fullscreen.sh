# Full screen without a window manager on a 1920 x 1080 screen: the window covers the screen
# and the picture fills its height at 1440 x 1080, centred between black bars, sharp: the
# scoreboard's labels read as a whole-multiple upscale stepped down would show them, closer
# than a smooth (bilinear) or a nearest-pixel scaling. F11 gives an 800 x 600 window and full
# screen again. A window made smaller than the picture shows all of it scaled down smoothly, so
# thin strokes stay readable. A --scale too large for the screen is reduced, with one line.
E2E_SCREEN=1920x1080x24
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

start_game
full_screen_centred 1920 1080
[ "$PICTURE_X $PICTURE_Y $PICTURE_W $PICTURE_H" = "240 0 1440 1080" ] ||
    fail "the picture is at $PICTURE_X $PICTURE_Y $PICTURE_W $PICTURE_H, not 240 0 1440 1080"
keep_shot "$SHOT" fullscreen-1920.png
BIG="$E2E_TMP/big.png"
cp "$SHOT" "$BIG"
e2e_log "full screen: the picture at 1440 x 1080, centred"

key F11
wait_until 10 "an 800 x 600 window" window_size_is 800 600
set -- $(geometry "$GAME_WIN")
wait_until 10 "the panel in the window" shows_picture "$SHOT" "$PANEL" $(($1 + 612)) $(($2 + 25))
FULL="$E2E_TMP/full.png"
convert "$SHOT" -crop 800x600+"$1"+"$2" +repage "$FULL"
e2e_log "F11: a window at $1, $2"

# The scoreboard's labels and digits (they stay still), at full screen, against the same part of
# the picture at its own size scaled three ways: the reference by whole pixels nine times, then
# each 5 x 5 averaged (1.8 times in all); smoothly (bilinear); by the nearest pixel.
LABELS=200x160+600+20
convert "$BIG" -crop 1440x1080+240+0 +repage -crop 360x288+1080+36 +repage "$E2E_TMP/labels.png"
convert "$FULL" -crop "$LABELS" +repage "$E2E_TMP/labels-1.png"
convert "$E2E_TMP/labels-1.png" -sample 900% -scale 20% "$E2E_TMP/ref-whole.png"
convert "$E2E_TMP/labels-1.png" -filter Triangle -resize '360x288!' "$E2E_TMP/ref-bilinear.png"
convert "$E2E_TMP/labels-1.png" -sample '360x288!' "$E2E_TMP/ref-nearest.png"
keep_shot "$E2E_TMP/labels.png" fullscreen-labels.png
error_to() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
whole=$(error_to "$E2E_TMP/labels.png" "$E2E_TMP/ref-whole.png")
bilinear=$(error_to "$E2E_TMP/labels.png" "$E2E_TMP/ref-bilinear.png")
nearest=$(error_to "$E2E_TMP/labels.png" "$E2E_TMP/ref-nearest.png")
e2e_log "labels differ by $whole from a whole-multiple reference, $bilinear from bilinear, $nearest from nearest"
awk -v w="$whole" -v b="$bilinear" -v n="$nearest" 'BEGIN { exit !(w < 0.01 && w < b * 0.25 && w < n * 0.25) }' ||
    fail "the labels at full screen are not sharp ($whole against $bilinear and $nearest)"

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
averaged=$(error_to "$E2E_TMP/small.png" "$E2E_TMP/averaged.png")
sampled=$(error_to "$E2E_TMP/small.png" "$E2E_TMP/sampled.png")
e2e_log "the small window differs by $averaged from an averaged copy, $sampled from a sampled one"
awk -v a="$averaged" -v s="$sampled" 'BEGIN { exit !(a < 0.06 && a < s * 0.75) }' ||
    fail "the small window is not scaled down smoothly ($averaged against $sampled)"

key F11
wait_until 10 "full screen again" window_size_is 1920 1080
wait_until 10 "the panel in the middle again" frame_shows "$SHOT" "$PANEL" 612 25
e2e_log "F11 again: full screen"
quit_game 2

# Three times 800 x 600 does not fit 1080 lines: the window is made as large as fits, and one
# line says so.
START_ARGS="--scale 3" start_game
wait_until 10 "an 800 x 600 window" window_size_is 800 600
log="$E2E_TMP/game-$GAME_RUNS.log"
lines=$(grep -c "does not fit the screen" "$log")
[ "$lines" = 1 ] || fail "--scale 3 said $lines lines of not fitting, not 1"
e2e_log "--scale 3: $(grep "does not fit" "$log")"
quit_game 2
pass
