# In a window: `--window --scale 2` opens a 1600 x 1200 window on a large screen with a window
# manager, the picture scaled twice there with sharp pixels; F11 goes full screen (the picture
# at the largest size that fits, 1920 x 1440, centred) and back to the window; the mouse steers.
# The window cannot be made smaller than three quarters of the picture, and `--window` alone
# takes the largest whole multiple whose window, decorations and all, fits the screen.
E2E_SCREEN=2560x1440x24
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
start_wm

PANEL="$GAME/Pictures/Border/InfoField/Panel001.BMP"
PANEL2="$E2E_TMP/panel2.png"
convert "$PANEL" -sample 200% "$PANEL2"

# panel_at X Y: true when the information panel, twice its size, shows with its corner there.
panel_at() { shows_picture "$SHOT" "$PANEL2" "$1" "$2"; }
# client_origin: the top-left corner of the game window's picture area on the screen.
client_origin() { geometry "$GAME_WIN" | awk '{ print $1, $2 }'; }

START_ARGS="--window --scale 2"
start_game
set -- $(geometry "$GAME_WIN")
[ "$3 $4" = "1600 1200" ] || fail "the window is $3 x $4, not 1600 x 1200"
WX=$1
WY=$2
e2e_log "window 1600 x 1200 at $WX, $WY"
# The panel stands at 612, 25 of the frame: at 1224, 50 of the window, twice its size.
wait_until 10 "the panel scaled twice in the window" panel_at $((WX + 1224)) $((WY + 50))
keep_shot "$SHOT" window-2x.png
# Sharp pixels: every 2 x 2 square of the scaled panel is one colour.
convert "$SHOT" -crop 376x400+$((WX + 1224))+$((WY + 50)) +repage "$E2E_TMP/crop.png"
convert "$E2E_TMP/crop.png" -sample 50% -sample 200% "$E2E_TMP/resampled.png"
blurred=$(changed_count "$E2E_TMP/crop.png" "$E2E_TMP/resampled.png")
[ "$blurred" -eq 0 ] || fail "$blurred pixels of the scaled panel are not whole 2 x 2 squares"

# The mouse steers the paddle as the keys do, once play is under way (the start logo gone):
# moved left, the paddle leaves its place.
LOGO2="$E2E_TMP/logo2.png"
convert "$GAME/Pictures/Info/StartLogo.BMP" -sample 200% "$LOGO2"
logo_gone() { [ "$(picture_match "$SHOT" "$LOGO2" $((WX + 400)) "$WY")" -lt 30 ]; }
key space
wait_until 20 "the start logo gone" logo_gone
paddle_row() { convert "$SHOT" -crop 1166x40+$((WX + 16))+$((WY + 1036)) +repage "$1"; }
shot "$SHOT"
paddle_row "$E2E_TMP/paddle-before.png"
xdotool mousemove --window "$GAME_WIN" 800 600
for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove_relative -- -40 0
    sleep 0.05
done
sleep 0.3
shot "$SHOT"
paddle_row "$E2E_TMP/paddle-after.png"
moved=$(changed_count "$E2E_TMP/paddle-before.png" "$E2E_TMP/paddle-after.png")
[ "$moved" -gt 1000 ] || fail "the mouse did not move the paddle ($moved pixels changed)"
e2e_log "the mouse steers in the window"

# F11: full screen over the whole 2560 x 1440 screen, the picture 1920 x 1440 and centred
# (at 320, 0); F11 again: the window as it was.
key F11
wait_until 10 "a full-screen window" window_size_is 2560 1440
fit 2560 1440
wait_until 10 "the panel in the picture, centred" frame_shows "$SHOT" "$PANEL" 612 25
none_lit "$SHOT" 0 0 320 1440 || fail "the screen left of the picture is not black"
keep_shot "$SHOT" fullscreen-2560.png
e2e_log "F11: full screen"
key F11
wait_until 10 "the window back at 1600 x 1200" window_size_is 1600 1200
set -- $(geometry "$GAME_WIN")
wait_until 10 "the panel in the window again" panel_at $(($1 + 1224)) $(($2 + 50))
e2e_log "F11 again: the window"

# Made as small as the player likes, the window stops at 600 x 450, where the labels still read.
xdotool windowsize "$GAME_WIN" 300 200
sleep 1
set -- $(geometry "$GAME_WIN")
[ "$3" -ge 600 ] && [ "$4" -ge 450 ] || fail "the window could be made $3 x $4"
e2e_log "the smallest window: $3 x $4"

# F11 never reaches the game: no error, still running; Esc quits.
[ -z "$(error_box)" ] || fail "an error box is up"
quit_game 2

# Without --scale, and no size kept from before: twice the picture is the largest whose window
# and frame fit 1440 lines.
rm -f "$GAME/System/bouncero.conf" "$XDG_CONFIG_HOME/bouncero/bouncero.conf"
START_ARGS="--window"
start_game
wait_until 10 "a 1600 x 1200 window" window_size_is 1600 1200
set -- $(geometry "$GAME_WIN")
frame=$(xprop -id "$GAME_WIN" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
set -- $1 $2 $3 $4 $frame
[ $(($2 + $4 + ${8:-0})) -le 1440 ] || fail "the window's frame runs off the screen (bottom at $(($2 + $4 + ${8:-0})))"
e2e_log "--window alone: 1600 x 1200, its frame within the screen"
quit_game 2
pass
