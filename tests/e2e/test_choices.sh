# Choices that stay, on a 1920 x 1080 screen without a window manager: F3 and F11 are written
# to the choices file beside the program at once, a resize when the game ends, and the next run
# starts as they were left (a 1000 x 750 window, the sound off). A malformed file gives one
# line naming it and its line, the defaults, and is left as it was until a choice changes.
# --fullscreen, --window and --scale hold over the file, which they do not change.
E2E_SCREEN=1920x1080x24
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
CONF="$GAME/System/bouncero.conf"

# has_choices LINE...: true when the file holds each line.
has_choices() {
    for line in "$@"; do
        grep -qx "$line" "$CONF" 2>/dev/null || return 1
    done
}
# wait_choices LINE...: waits until the file holds each line.
wait_choices() {
    deadline=$(($(now_ms) + 10000))
    until has_choices "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] ||
            fail "the choices file does not say '$*': $(cat "$CONF" 2>/dev/null || echo missing)"
        sleep 0.1
    done
}
# choices_are LINE...: the file's lines but its comments, exactly.
choices_are() {
    got=$(grep -v '^#' "$CONF")
    want=$(printf '%s\n' "$@")
    [ "$got" = "$want" ] || fail "the choices file holds '$got', not '$want'"
}
# quit: Esc, and the window gone from the X server too (it may outlive the program a moment),
# so that the next start finds its own. xdotool sends the key's press to the focused game
# through the X server's own input, but its release, once the game is gone, to no window: the
# server would hold Esc down, and the next game would get it the moment it has the focus.
quit() {
    old=$GAME_WIN
    quit_game 5
    xdotool keyup Escape
    n=0
    while xwininfo -id "$old" >/dev/null 2>&1 && [ $((n += 1)) -le 100 ]; do sleep 0.05; done
    [ "$n" -le 100 ] || fail "the window $old outlives the program by 5 s"
}
# unchanged: the file is still the copy kept in $E2E_TMP/kept.conf.
unchanged() { cmp -s "$CONF" "$E2E_TMP/kept.conf" || fail "the choices file changed: $(cat "$CONF")"; }

# A first run: full screen, sound on; F3, F11, a resize.
start_game
window_size_is 1920 1080 || fail "the first run is not full screen: $(geometry "$GAME_WIN")"
[ ! -e "$CONF" ] || fail "a choices file before any choice: $(cat "$CONF")"
key F3
wait_choices "fullscreen = yes" "sound = off"
key F11
wait_until 10 "an 800 x 600 window" window_size_is 800 600
wait_choices "fullscreen = no" "window = 800x600" "sound = off"
xdotool windowsize "$GAME_WIN" 1000 750
wait_until 10 "a 1000 x 750 window" window_size_is 1000 750
sleep 0.5
has_choices "window = 800x600" || fail "a resize was written at once: $(cat "$CONF")"
quit
choices_are "fullscreen = no" "window = 1000x750" "sound = off"
e2e_log "F3, F11 and the resize kept: $(grep -v '^#' "$CONF" | tr '\n' ' ')"

# The next run: the window as it was left, the sound off (F3 turns it on); nothing written at
# the start.
cp "$CONF" "$E2E_TMP/kept.conf"
start_game
window_size_is 1000 750 || fail "the second run's window is $(geometry "$GAME_WIN"), not 1000 x 750"
set -- $(geometry "$GAME_WIN")
# The picture fills much of the window, however it is scaled there.
game_shown() { [ "$(lit_count "$SHOT" "$1" "$2" "$3" "$4")" -gt $(($3 * $4 / 3)) ]; }
wait_until 10 "the game in the window" game_shown "$@"
keep_shot "$SHOT" choices-window.png
unchanged
key F3
wait_choices "sound = on"
quit
choices_are "fullscreen = no" "window = 1000x750" "sound = on"
e2e_log "the second run started in the 1000 x 750 window with the sound off"

# A malformed file: one line naming it and the line, the defaults (full screen, sound on), the
# file untouched until F3 writes the choices whole.
printf 'fullscreen = no\nsound = maybe\n' >"$CONF"
cp "$CONF" "$E2E_TMP/kept.conf"
start_game
window_size_is 1920 1080 || fail "a malformed file did not give full screen: $(geometry "$GAME_WIN")"
LOG="$E2E_TMP/game-$GAME_RUNS.log"
said=$(grep -c 'bouncero' "$LOG")
[ "$said" -eq 1 ] || fail "$said lines about the game on standard error: $(cat "$LOG")"
grep -qxF "bouncero: $CONF: line 2: sound is on or off, not 'maybe'; playing with the defaults" \
    "$LOG" || fail "the line says: $(grep bouncero "$LOG")"
sleep 0.5
unchanged
key F3
wait_choices "sound = off"
quit
choices_are "fullscreen = yes" "sound = off"
e2e_log "a malformed file: one line, the defaults, rewritten only after F3"

# The command line holds over the file and leaves it as it is.
# runs_as ARGS W H: started with ARGS, the window is W x H; the file is unchanged after Esc.
runs_as() {
    cp "$CONF" "$E2E_TMP/kept.conf"
    START_ARGS=$1
    start_game
    window_size_is "$2" "$3" || fail "$1 gives $(geometry "$GAME_WIN"), not $2 x $3"
    quit
    unchanged
}
printf 'fullscreen = no\nwindow = 1000x750\n' >"$CONF"
runs_as --fullscreen 1920 1080
runs_as "--scale 1" 800 600
printf 'fullscreen = yes\nwindow = 1000x750\n' >"$CONF"
runs_as --window 1000 750
e2e_log "--fullscreen, --scale and --window hold over the file"
pass
