# The level editor of an installed game, with a window manager: `bouncero --edit 1` started from
# another folder with the prefix made read-only shows the field and the palette with the game's
# own pictures; a level browser picks a heavy level whose proof shows its progress while the
# editor goes on drawing, and P stops it; back on level 1 an empty map is painted with the mouse
# and with keys, a step undone, the map proved and saved. The file in the player's folder holds
# the map in the game's format, and the game then plays that level to a new best score.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
BUILD=$(cd "$1/.." && pwd)
PREFIX="$E2E_TMP/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_TMP/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$E2E_TMP/install.log")"
chmod -R a-w "$PREFIX"
snapshot() { (cd "$PREFIX" && find . -printf '%p %m %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort); }
snapshot >"$E2E_TMP/prefix-before"
PICTURES="$PREFIX/share/bouncero/Pictures"

# The player's folder: a level 2 of a hundred five-hit blocks, whose proof takes a while at the
# shipped ball speeds.
XDG="$E2E_TMP/xdg"
PLAYER="$XDG/bouncero/System"
mkdir -p "$PLAYER/BallSpeed" "$PLAYER/Maps" "$E2E_TMP/home" "$E2E_TMP/elsewhere"
{
    printf '10\r\n'
    for r in 1 2 3 4 5 6 7 8 9 10; do printf '7777777777\r\n'; done
} >"$PLAYER/Maps/Level2.txt"

# ink_count FILE X Y W H R G B [FUZZ]: how many pixels of the rectangle are near the colour.
ink_count() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -alpha off -fuzz "${9:-8}%" -fill white \
        -opaque "rgb($6,$7,$8)" -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:
}
# Where things are: the palette's block of a kind, a cell of the field, the strip's proof line
# and the status line in the bottom bar.
palette_x=643
palette_y() { echo $((25 + 98 + 24 * ($1 - 1) + 1)); }
cell_x() { echo $((8 + 58 * $1)); }
cell_y() { echo $((75 + 22 * $1)); }
# shows_no_picture SHOT PICTURE X Y: not even half of the picture is there.
shows_no_picture() { ! shows_picture "$1" "$2" "$3" "$4" 50; }
good_ink() { [ "$(ink_count "$SHOT" 304 569 484 26 110 232 190)" -gt 20 ]; }

start_wm
START_DIR="$E2E_TMP/elsewhere"
START_PROGRAM="$PREFIX/bin/bouncero"
START_ARGS="--edit 1"
start_game XDG_DATA_HOME="$XDG" HOME="$E2E_TMP/home"

# The field shows the shipped level 1 (its first block at column 4 of row 1), the palette the
# nine kinds, with the game's own pictures.
wait_until 20 "the shipped level 1 in the field" \
    shows_picture "$SHOT" "$PICTURES/Block/Block1.bmp" "$(cell_x 4)" "$(cell_y 1)"
for kind in 1 2 3 4 5 6 7 8 9; do
    shows_picture "$SHOT" "$PICTURES/Block/Block$kind.bmp" $palette_x "$(palette_y $kind)" ||
        fail "the palette does not show block $kind"
done
keep_shot "$SHOT" editor.png
e2e_log "the editor shows the field and the palette"

# The level browser: End picks the last level of the cycle, Home and the arrow the second.
key Tab
sleep 0.5
key Home Right Return
wait_until 20 "level 2 of a hundred gold blocks" \
    shows_picture "$SHOT" "$PICTURES/Block/Block7.bmp" "$(cell_x 9)" "$(cell_y 10)"
# Its proof: the bar in the strip above the field fills (from cyan dim to cyan), the cursor
# moved meanwhile shows at once, and P again stops it.
bar() { ink_count "$1" 85 48 168 7 43 146 175 25; }
key p
first=
n=0
while [ $n -lt 40 ]; do
    n=$((n + 1))
    shot "$E2E_TMP/proof-$n.png"
    filled=$(bar "$E2E_TMP/proof-$n.png")
    if [ -z "$first" ] && [ "$filled" -gt 0 ]; then
        first=$n
        first_filled=$filled
        key Down
    elif [ -n "$first" ] && [ "$filled" -gt "$first_filled" ]; then
        break
    fi
done
[ -n "$first" ] || fail "no screenshot shows the proof's bar"
[ "$filled" -gt "$first_filled" ] || fail "the proof's bar does not grow ($first_filled pixels)"
[ "$(changed_count "$E2E_TMP/proof-$first.png" "$E2E_TMP/proof-$n.png" 0 90 600 60)" -gt 0 ] ||
    fail "the cursor did not move while the proof ran"
keep_shot "$E2E_TMP/proof-$n.png" editor-proving.png
key p
sleep 0.3
key Prior
wait_until 10 "level 1 again" \
    shows_picture "$SHOT" "$PICTURES/Block/Block1.bmp" "$(cell_x 4)" "$(cell_y 1)"
e2e_log "the proof showed its progress and stopped"

# An empty map; a click paints a plain block in column 3 of row 6, the keys a block of kind 3
# two rows up, and Ctrl+Z takes that away again.
key ctrl+n
wait_until 5 "an empty map" \
    shows_no_picture "$SHOT" "$PICTURES/Block/Block1.bmp" "$(cell_x 4)" "$(cell_y 1)"
xdotool mousemove $(($(cell_x 3) + 28)) $(($(cell_y 6) + 10)) click 1
wait_until 5 "the block the click painted" \
    shows_picture "$SHOT" "$PICTURES/Block/Block1.bmp" "$(cell_x 3)" "$(cell_y 6)"
key Up Up 3
wait_until 5 "the block the keys painted" \
    shows_picture "$SHOT" "$PICTURES/Block/Block3.bmp" "$(cell_x 3)" "$(cell_y 4)"
key ctrl+z
wait_until 5 "the block undone" \
    shows_no_picture "$SHOT" "$PICTURES/Block/Block3.bmp" "$(cell_x 3)" "$(cell_y 4)"
shows_picture "$SHOT" "$PICTURES/Block/Block1.bmp" "$(cell_x 3)" "$(cell_y 6)" ||
    fail "the undo took the clicked block as well"
e2e_log "painted with the mouse and the keys, one step undone"

# The proof of that map, its result in the status line.
key p
wait_until 30 "the proof's result" good_ink
keep_shot "$SHOT" editor-proved.png
# Saved in the player's folder, in the game's format; nothing asked on quitting after that.
key ctrl+s
want=$(printf '6\r\n..........\r\n..........\r\n..........\r\n..........\r\n..........\r\n...1......\r\n')
saved() { [ "$(cat "$PLAYER/Maps/Level1.txt" 2>/dev/null)" = "$want" ]; }
wait_until 10 "the map saved in the player's folder" saved
e2e_log "saved: $PLAYER/Maps/Level1.txt"
quit_game 5

# The game plays the player's level 1 to a new best score: with fast balls its first serve
# breaks that one block without steering.
printf '8\r\n12\r\n' >"$PLAYER/BallSpeed/Speed.txt"
START_ARGS=
start_game XDG_DATA_HOME="$XDG" HOME="$E2E_TMP/home"
key space
wait_until 20 "the saved level in the game" \
    shows_picture "$SHOT" "$PICTURES/Block/Block1.bmp" "$(cell_x 3)" "$(cell_y 6)"
key space
sleep 0.2
key space
best_is() { [ "$(tr -d '\r\n' <"$PLAYER/Result/MaxResult.txt")" = "$1" ]; }
wait_until 30 "a new best score in the player's folder" best_is 10
e2e_log "the saved level played to a best score of 10"
quit_game 5

snapshot >"$E2E_TMP/prefix-after"
cmp -s "$E2E_TMP/prefix-before" "$E2E_TMP/prefix-after" ||
    fail "the prefix changed: $(diff "$E2E_TMP/prefix-before" "$E2E_TMP/prefix-after" | head -n 5)"
[ -z "$(ls -A "$E2E_TMP/elsewhere")" ] || fail "something was written into the folder started in"
chmod -R u+w "$PREFIX"
pass
