# Helpers for the end-to-end tests: a private X display, the real program started from a copy
# of the game folder, screenshots and pixels, keys, error boxes, and clean-up on exit.
#
# A test is run as `sh tests/e2e/test_X.sh GAME_DIR` and begins with
#     . "$(dirname "$0")/lib.sh"
#     e2e_setup "$1"
# after which $GAME is a private copy of the game folder, $E2E_TMP a scratch folder, and
# DISPLAY a fresh Xvfb screen (800x600x24, or E2E_SCREEN when set before e2e_setup).
# Everything started here is stopped on exit.

E2E_WAIT=${E2E_WAIT:-60} # seconds allowed for start-up steps (the test build is sanitized)
E2E_TMP=
XVFB_PID=
GAME=
GAME_PID=
GAME_WIN=
GAME_STATUS=
GAME_EXIT_MS=
GAME_RUNS=0
E2E_FAILED=0
E2E_SCREEN=${E2E_SCREEN:-800x600x24}
WM_PID=
WESTON_PID=
# The game's windows are told from others by their X11 class, the desktop entry's id: its
# error boxes bear the program's title too, but no class.
GAME_CLASS=org.bouncero.Bouncero
# What start_game runs, and where: the copied game's program unless told otherwise.
START_DIR=
START_PROGRAM=./bouncero
START_ARGS=

e2e_log() { printf 'e2e: %s\n' "$*" >&2; }

# Ends the test as failed, with what there is to see: the game's output and the windows.
fail() {
    E2E_FAILED=1
    e2e_log "FAIL: $*"
    if [ -n "$GAME_RUNS" ] && [ -f "$E2E_TMP/game-$GAME_RUNS.log" ]; then
        e2e_log "--- last lines of the program's output ---"
        tail -n 40 "$E2E_TMP/game-$GAME_RUNS.log" >&2
    fi
    if [ -n "$DISPLAY" ] && [ -n "$XVFB_PID" ]; then
        e2e_log "--- windows ---"
        xwininfo -root -tree 2>/dev/null | grep '"' >&2
        shot "$E2E_TMP/failure.png" 2>/dev/null && e2e_log "screenshot: $E2E_TMP/failure.png"
    fi
    exit 1
}

pass() {
    e2e_log "PASS: $(basename "$0")"
    exit 0
}

now_ms() { date +%s%3N; }

# Creates the scratch folder, checks the tools, starts Xvfb and copies the game folder.
e2e_setup() {
    for tool in Xvfb xdpyinfo xdotool xwininfo import convert ps; do
        command -v "$tool" >/dev/null 2>&1 || {
            e2e_log "FAIL: $tool is needed (scripts/install-deps.sh installs it)"
            exit 1
        }
    done
    if [ -z "$1" ] || [ ! -x "$1/bouncero" ]; then
        e2e_log "FAIL: no program at '$1/bouncero' (give the game folder)"
        exit 1
    fi
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/bouncero-e2e.XXXXXX") || exit 1
    SHOT="$E2E_TMP/now.png"
    trap e2e_cleanup EXIT
    trap 'exit 130' INT HUP TERM
    # The kept screenshots go beside the scratch folder, to stay after it.
    E2E_OUT=${E2E_OUT:-${TMPDIR:-/tmp}/bouncero-e2e-shots}
    # Tests run side by side: whatever the test and its programs put in the temporary folder
    # stays in its own.
    export TMPDIR="$E2E_TMP/tmp"
    mkdir "$TMPDIR" || fail "cannot make $TMPDIR"
    # An installed game keeps its choices (F11, F3) here, never in the tester's own folder.
    export XDG_CONFIG_HOME="$E2E_TMP/config"
    start_xvfb
    copy_game "$1"
}

# Starts Xvfb on a display number that is free (Xvfb picks it) and waits until it answers.
start_xvfb() {
    unset WAYLAND_DISPLAY
    Xvfb -displayfd 3 -screen 0 "$E2E_SCREEN" -nolisten tcp -noreset \
        3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    deadline=$(($(now_ms) + 10000))
    while :; do
        number=$(head -n 1 "$E2E_TMP/display" 2>/dev/null)
        if [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1; then
            break
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
        [ "$(now_ms)" -lt "$deadline" ] || fail "Xvfb does not answer"
        sleep 0.05
    done
    export DISPLAY=":$number"
}

# start_wm: starts a window manager (openbox) on the display and waits until it manages it.
start_wm() {
    command -v openbox >/dev/null 2>&1 || fail "openbox is needed (scripts/install-deps.sh test)"
    openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
    WM_PID=$!
    deadline=$(($(now_ms) + 10000))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$WM_PID" 2>/dev/null || fail "openbox did not start: $(cat "$E2E_TMP/wm.log")"
        [ "$(now_ms)" -lt "$deadline" ] || fail "openbox does not answer"
        sleep 0.05
    done
}

# start_weston: starts the Wayland compositor weston on the display, in a window the screen's
# size (its X11 backend: unlike its headless one, it gives clients a seat), with a private
# runtime folder, and waits until it takes clients. Its window gets the focus: weston takes no
# synthetic events, so keys then go to it as real ones (see key). Exports WAYLAND_DISPLAY and
# XDG_RUNTIME_DIR for the programs started after; sets WESTON_WIN.
start_weston() {
    command -v weston >/dev/null 2>&1 || fail "weston is needed (scripts/install-deps.sh test)"
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR" || fail "cannot make $XDG_RUNTIME_DIR"
    size=${E2E_SCREEN%x*}
    weston --backend=x11-backend.so --socket=wayland-e2e --no-config --idle-time=0 \
        --width="${size%x*}" --height="${size#*x}" >"$E2E_TMP/weston.log" 2>&1 &
    WESTON_PID=$!
    deadline=$(($(now_ms) + 10000))
    while :; do
        WESTON_WIN=$(xdotool search --onlyvisible --classname '^weston' 2>/dev/null | head -n 1)
        [ -S "$XDG_RUNTIME_DIR/wayland-e2e" ] && [ -n "$WESTON_WIN" ] && break
        kill -0 "$WESTON_PID" 2>/dev/null ||
            fail "weston did not start: $(cat "$E2E_TMP/weston.log")"
        [ "$(now_ms)" -lt "$deadline" ] || fail "weston does not answer"
        sleep 0.05
    done
    export WAYLAND_DISPLAY=wayland-e2e
    xdotool windowfocus --sync "$WESTON_WIN" 2>/dev/null || xdotool windowfocus "$WESTON_WIN"
}

# geometry WINDOW: prints the window's "X Y WIDTH HEIGHT" on the screen.
geometry() {
    xwininfo -id "$1" |
        awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
             /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# window_size_is W H: true when the game window is W x H.
window_size_is() { [ "$(geometry "$GAME_WIN" | awk '{ print $3, $4 }')" = "$1 $2" ]; }

# Copies the game folder (program, System/, Pictures/) so the test may change its files.
copy_game() {
    GAME="$E2E_TMP/game"
    cp -a "$1" "$GAME" || fail "cannot copy the game folder $1"
    # Every test starts from the default choices, whatever the built game's player chose.
    rm -f "$GAME/System/bouncero.conf"
}

# True while the program runs (a finished child that nobody waited for yet does not count).
game_running() {
    [ -n "$GAME_PID" ] || return 1
    state=$(ps -o stat= -p "$GAME_PID" 2>/dev/null)
    [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

# launch_game [VAR=value ...]: runs the program from its folder with the settings given (on X11
# unless they say otherwise), its output in $E2E_TMP/game-$GAME_RUNS.log. START_PROGRAM (from
# START_DIR, by default the copied game's ./bouncero from $GAME) and START_ARGS (its options)
# say what runs.
launch_game() {
    GAME_RUNS=$((GAME_RUNS + 1))
    GAME_STATUS=
    GAME_WIN=
    # shellcheck disable=SC2086
    (cd "${START_DIR:-$GAME}" &&
        exec env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 "$@" "$START_PROGRAM" $START_ARGS) \
        >"$E2E_TMP/game-$GAME_RUNS.log" 2>&1 &
    GAME_PID=$!
}

# start_game [VAR=value ...]: launch_game, then waits for the game window and for a first frame
# that is not all black.
start_game() {
    launch_game "$@"
    wait_window
    wait_presented
}

# game_window: prints the id of the game's visible window, nothing when there is none: the
# window of the game's class (the splash has it too) titled "Bouncero" (an error box too).
game_window() {
    for w in $(xdotool search --onlyvisible --classname "^$GAME_CLASS\$" 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Bouncero ] && echo "$w" && return 0
    done
}

# Waits for the game window and sets GAME_WIN.
wait_window() {
    deadline=$(($(now_ms) + E2E_WAIT * 1000))
    while :; do
        GAME_WIN=$(game_window)
        # A window that is gone again by the time it is looked at does not count.
        [ -n "$GAME_WIN" ] && xwininfo -id "$GAME_WIN" >/dev/null 2>&1 && return 0
        game_running || fail "the program ended before its window opened"
        [ "$(now_ms)" -lt "$deadline" ] ||
            fail "no game window (class $GAME_CLASS) after $E2E_WAIT s"
        sleep 0.1
    done
}

# Waits until the screen shows something other than black.
wait_presented() {
    deadline=$(($(now_ms) + E2E_WAIT * 1000))
    while :; do
        shot "$E2E_TMP/presented.png" && ! all_black "$E2E_TMP/presented.png" && return 0
        game_running || fail "the program ended before it showed a frame"
        [ "$(now_ms)" -lt "$deadline" ] || fail "the screen is still black after $E2E_WAIT s"
        sleep 0.2
    done
}

# shot FILE.png: a screenshot of the whole screen.
shot() { import -display "$DISPLAY" -window root "$1"; }

# keep_shot FILE NAME: copies a screenshot into the output folder (E2E_OUT, by default
# bouncero-e2e-shots in the temporary folder), where it stays after the test, and says where.
keep_shot() {
    mkdir -p "$E2E_OUT" && cp "$1" "$E2E_OUT/$2" && e2e_log "screenshot kept: $E2E_OUT/$2"
}

# all_black FILE: true when no pixel of the picture has any colour.
all_black() { [ "$(convert "$1" -format '%[max]' info: 2>/dev/null)" = 0 ]; }

# pixel FILE X Y: prints the pixel's colour as "R G B" (0 to 255 each).
pixel() {
    convert "$1" -format \
        "%[fx:round(255*p{$2,$3}.r)] %[fx:round(255*p{$2,$3}.g)] %[fx:round(255*p{$2,$3}.b)]" \
        info:
}

# pixels FILE X Y [X Y ...]: prints the colours of several pixels, one "R G B" line each, read
# with a single run of ImageMagick.
pixels() {
    file=$1
    shift
    format=
    while [ $# -ge 2 ]; do
        format="$format%[fx:round(255*p{$1,$2}.r)] %[fx:round(255*p{$1,$2}.g)] %[fx:round(255*p{$1,$2}.b)]\n"
        shift 2
    done
    convert "$file" -format "$format" info:
}

# lit_count FILE X Y W H: prints how many pixels of the rectangle have any colour (not black).
lit_count() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -separate -evaluate-sequence Max -threshold 0 \
        -format '%[fx:round(mean*w*h)]\n' info:
}

# all_lit FILE X Y W H: true when no pixel of the rectangle is black.
all_lit() { [ "$(lit_count "$@")" -eq $(($4 * $5)) ]; }
# none_lit FILE X Y W H: true when every pixel of the rectangle is black.
none_lit() { [ "$(lit_count "$@")" -eq 0 ]; }

# changed_count FILE1 FILE2 [X Y W H]: prints how many pixels differ between two screenshots,
# in the whole picture or in the rectangle given.
changed_count() {
    if [ $# -ge 6 ]; then
        convert "$1" -crop "$5x$6+$3+$4" +repage "$E2E_TMP/changed-a.png" &&
            convert "$2" -crop "$5x$6+$3+$4" +repage "$E2E_TMP/changed-b.png" &&
            set -- "$E2E_TMP/changed-a.png" "$E2E_TMP/changed-b.png"
    fi
    n=$(compare -metric AE "$1" "$2" null: 2>&1)
    echo "${n%% *}"
}

# picture_match SHOT PICTURE X Y: prints the per cent of the picture's pixels that the
# screenshot shows with the picture's top-left corner at X, Y. Pixels of the picture's
# transparent colour (the colour of its top-left pixel) are left out; colours may differ
# a little (the 16-bit frames). The picture must lie within the screen there.
picture_match() {
    size=$(identify -format '%w %h' "$2") || return 1
    w=${size% *}
    h=${size#* }
    key=$(convert "$2" -format '%[pixel:p{0,0}]' info:)
    # The screen's rectangle, and the picture with its transparent pixels taken from that
    # rectangle: they then differ only where the visible pixels do.
    convert "$1" -crop "${w}x${h}+$3+$4" +repage "$E2E_TMP/match-screen.png" || return 1
    convert "$2" -alpha off -fill white +opaque "$key" -fill black -opaque "$key" \
        "$E2E_TMP/match-mask.png" || return 1
    convert "$E2E_TMP/match-screen.png" "$2" "$E2E_TMP/match-mask.png" -composite \
        "$E2E_TMP/match-want.png" || return 1
    visible=$(convert "$E2E_TMP/match-mask.png" -format '%[fx:round(mean*w*h)]' info:)
    [ "$visible" -gt 0 ] || return 1
    differ=$(compare -metric AE -fuzz 6% "$E2E_TMP/match-want.png" "$E2E_TMP/match-screen.png" \
        null: 2>&1)
    echo $((100 - ${differ%% *} * 100 / visible))
}

# shows_picture SHOT PICTURE X Y [PERCENT]: true when at least PERCENT (default 90) per cent
# of the picture's visible pixels are on the screen at X, Y.
shows_picture() {
    got=$(picture_match "$1" "$2" "$3" "$4") || return 1
    [ "$got" -ge "${5:-90}" ]
}

# wait_until SECONDS WHAT COMMAND...: takes screenshots into $SHOT until the command succeeds
# (it may look at $SHOT); fails the test when the time is up or the program ends.
wait_until() {
    limit=$1
    what=$2
    shift 2
    deadline=$(($(now_ms) + limit * 1000))
    while :; do
        shot "$SHOT" && "$@" && return 0
        game_running || fail "the program ended while waiting for $what"
        [ "$(now_ms)" -lt "$deadline" ] || fail "no $what after $limit s"
        sleep 0.1
    done
}

# near R G B R2 G2 B2 [TOL]: true when each channel differs by at most TOL (default 8): the
# 16-bit frames come back with rounding (255 may read as 254 or 248).
near() {
    within "$1" "$4" "${7:-8}" && within "$2" "$5" "${7:-8}" && within "$3" "$6" "${7:-8}"
}
within() { [ $(($1 - $2)) -ge $((-$3)) ] && [ $(($1 - $2)) -le "$3" ]; }

# expect_pixel FILE X Y R G B [TOL]: fails the test unless the pixel is near the colour.
expect_pixel() {
    got=$(pixel "$1" "$2" "$3")
    # shellcheck disable=SC2086
    near $got "$4" "$5" "$6" "${7:-8}" || fail "pixel ($2, $3) of $(basename "$1") is $got, not $4 $5 $6"
}

# fit W H: the picture's place on a W x H screen or window: the largest size of the 800 x 600
# frame's shape that fits, centred. Sets PICTURE_X, PICTURE_Y, PICTURE_W and PICTURE_H.
fit() {
    if [ $(($1 * 600)) -le $(($2 * 800)) ]; then
        PICTURE_W=$1
        PICTURE_H=$(($1 * 600 / 800))
    else
        PICTURE_H=$2
        PICTURE_W=$(($2 * 800 / 600))
    fi
    PICTURE_X=$((($1 - PICTURE_W) / 2))
    PICTURE_Y=$((($2 - PICTURE_H) / 2))
}

# frame_of SHOT OUT: the picture's part of a screenshot (where fit placed it) brought back to
# 800 x 600 by averaging, to be compared with the frame's own pictures.
frame_of() {
    convert "$1" -crop "${PICTURE_W}x${PICTURE_H}+${PICTURE_X}+${PICTURE_Y}" +repage \
        -filter Box -resize '800x600!' "$2"
}

# frame_shows SHOT PICTURE X Y: true when the picture is at X, Y of the frame on the screen.
frame_shows() {
    frame_of "$1" "$E2E_TMP/frame-of-shot.png" && shows_picture "$E2E_TMP/frame-of-shot.png" "$2" "$3" "$4"
}

# full_screen_centred W H: the game window covers the W x H screen, and the 800 x 600 picture
# fills it at the largest size of its shape, centred: its info panel and the start logo where
# they belong there, black bars beside it. Sets PANEL (the panel's picture file) and what fit
# sets.
full_screen_centred() {
    [ "$(geometry "$GAME_WIN")" = "0 0 $1 $2" ] ||
        fail "the full-screen window is at $(geometry "$GAME_WIN"), not 0 0 $1 $2"
    PANEL="$GAME/Pictures/Border/InfoField/Panel001.BMP"
    fit "$1" "$2"
    wait_until 10 "the panel in the middle of the screen" frame_shows "$SHOT" "$PANEL" 612 25
    frame_shows "$SHOT" "$GAME/Pictures/Info/StartLogo.BMP" 200 0 ||
        fail "the start logo is not in the middle of the screen"
    all_lit "$SHOT" "$PICTURE_X" "$PICTURE_Y" 4 4 || fail "the picture does not start at $PICTURE_X, $PICTURE_Y"
    if [ "$PICTURE_X" -gt 0 ]; then
        none_lit "$SHOT" 0 0 "$PICTURE_X" "$2" || fail "the screen left of the picture is not black"
        none_lit "$SHOT" $((PICTURE_X + PICTURE_W)) 0 "$PICTURE_X" "$2" ||
            fail "the screen right of the picture is not black"
    fi
    if [ "$PICTURE_Y" -gt 0 ]; then
        none_lit "$SHOT" 0 0 "$1" "$PICTURE_Y" || fail "the screen above the picture is not black"
        none_lit "$SHOT" 0 $((PICTURE_Y + PICTURE_H)) "$1" "$PICTURE_Y" ||
            fail "the screen below the picture is not black"
    fi
}

# key NAME...: types keys (xdotool names: Escape, space, F1, shift+a...) into the game window;
# while GAME_WIN is empty (a game on weston), as real keys into the window with the focus.
# shellcheck disable=SC2086
key() { xdotool key ${GAME_WIN:+--window "$GAME_WIN"} "$@"; }
# keydown NAME / keyup NAME: holds a key down and lets it go.
# shellcheck disable=SC2086
keydown() { xdotool keydown ${GAME_WIN:+--window "$GAME_WIN"} "$@"; }
# shellcheck disable=SC2086
keyup() { xdotool keyup ${GAME_WIN:+--window "$GAME_WIN"} "$@"; }
# hold KEY SECONDS: the key held down that long.
hold() {
    keydown "$1"
    sleep "$2"
    keyup "$1"
}
# serve: the Spaces that take a game from the start logo to a ball in play, with the time the
# logo takes to go between the first two.
serve() {
    key space
    sleep 2.5
    key space
    sleep 0.3
    key space
}

# error_boxes [CAPTION]: prints the window ids of the error boxes (captioned "Bouncero" unless
# told) that are up, one a line: the windows of that name without the game's class.
error_boxes() {
    xwininfo -root -tree 2>/dev/null |
        awk -v name="\"${1:-Bouncero}\":" -v game="(\"$GAME_CLASS\"" \
            '$2 == name && $3 != game { print $1 }'
}

# error_box_count [CAPTION]: prints how many error boxes (captioned "Bouncero" unless told)
# are up.
error_box_count() { error_boxes "$@" | wc -l; }

# error_box [CAPTION]: prints the window id of an error box (captioned "Bouncero" unless told),
# nothing when there is none.
error_box() { error_boxes "$@" | head -n 1; }

# wait_error_box [SECONDS] [CAPTION]: waits for an error box and prints its id; false when
# none comes.
wait_error_box() {
    deadline=$(($(now_ms) + ${1:-10} * 1000))
    while :; do
        box=$(error_box "$2")
        [ -n "$box" ] && {
            echo "$box"
            return 0
        }
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# dismiss_error_box ID: focuses the box, presses Return, and waits until it is gone.
dismiss_error_box() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    xdotool key Return
    deadline=$(($(now_ms) + 5000))
    while xwininfo -id "$1" >/dev/null 2>&1; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "the error box $1 does not go away on Return"
        sleep 0.05
    done
}

# wait_exit SECONDS: waits for the program to end; sets GAME_STATUS (its exit status) and
# GAME_EXIT_MS (how long it took). False when it is still running after SECONDS (which may
# be fractional, as in 0.5).
wait_exit() {
    start=$(now_ms)
    limit=$(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')
    while game_running; do
        if [ $(($(now_ms) - start)) -gt "$limit" ]; then
            GAME_EXIT_MS=$(($(now_ms) - start))
            return 1
        fi
        sleep 0.02
    done
    GAME_EXIT_MS=$(($(now_ms) - start))
    wait "$GAME_PID"
    GAME_STATUS=$?
    GAME_PID=
    return 0
}

# quit_game SECONDS: Esc, then the program must end within SECONDS with status 0 and a clean
# sanitizer log.
quit_game() {
    key Escape
    wait_exit "$1" || fail "still running ${GAME_EXIT_MS} ms after Esc"
    # The game can end between xdotool's press and release, whose release then goes nowhere and
    # leaves Esc down on the display for the next game: let it go.
    xdotool keyup Escape 2>/dev/null || :
    [ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after Esc"
    check_log
}

# replays_same REC LIVE [DIR]: bouncero-replay of the recording REC, run from DIR (default
# $E2E_TMP), must give the live dump LIVE byte for byte; fails the test with the first
# difference otherwise.
replays_same() {
    (cd "${3:-$E2E_TMP}" && ASAN_OPTIONS=detect_leaks=0 "$GAME/bouncero-replay" "$1") \
        >"$E2E_TMP/replayed.dump" 2>"$E2E_TMP/replay.err" ||
        fail "bouncero-replay of $1 failed: $(cat "$E2E_TMP/replay.err")"
    cmp -s "$2" "$E2E_TMP/replayed.dump" ||
        fail "the replay of $1 differs from the live game: $("$GAME/bouncero-replay" --compare "$2" "$E2E_TMP/replayed.dump" | head -n 3)"
}

# lose_display SIGNAL PID: ends the display server (Xvfb or weston) with the signal under the
# running game, which must end within 5 s with status 1 and exactly one more line of output,
# the one that says so: no abort on the way out.
lose_display() {
    log="$E2E_TMP/game-$GAME_RUNS.log"
    before=$(wc -l <"$log")
    kill "-$1" "$2"
    wait_exit 5 || fail "still running ${GAME_EXIT_MS} ms after the display server ended"
    said=$(tail -n "+$((before + 1))" "$log")
    [ "$GAME_STATUS" -eq 1 ] || fail "exit status $GAME_STATUS after losing the display: $said"
    [ "$said" = "bouncero: the connection to the display was lost" ] ||
        fail "after losing the display the program said: $said"
    check_log
}

# check_log: fails the test when the sanitizers reported anything in the last run.
check_log() {
    if grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error:' -e 'ERROR: LeakSanitizer' \
        "$E2E_TMP/game-$GAME_RUNS.log" 2>/dev/null; then
        fail "the sanitizers reported a fault"
    fi
}

# Stops the program, weston, the window manager and Xvfb, and removes the scratch folder (kept
# after a failure, or with E2E_KEEP=1, for a look at the screenshots).
e2e_cleanup() {
    status=$?
    if game_running; then
        kill -TERM "$GAME_PID" 2>/dev/null
        n=0
        while game_running && [ "$n" -lt 30 ]; do
            sleep 0.1
            n=$((n + 1))
        done
        game_running && kill -KILL "$GAME_PID" 2>/dev/null
    fi
    [ -n "$GAME_PID" ] && wait "$GAME_PID" 2>/dev/null
    if [ -n "$WESTON_PID" ]; then
        kill -TERM "$WESTON_PID" 2>/dev/null
        wait "$WESTON_PID" 2>/dev/null
    fi
    if [ -n "$WM_PID" ]; then
        kill -TERM "$WM_PID" 2>/dev/null
        wait "$WM_PID" 2>/dev/null
    fi
    if [ -n "$XVFB_PID" ]; then
        kill -TERM "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    if [ -n "$E2E_TMP" ]; then
        if [ "$status" -ne 0 ] || [ "$E2E_FAILED" = 1 ] || [ "${E2E_KEEP:-0}" = 1 ]; then
            e2e_log "files kept in $E2E_TMP"
        else
            rm -rf "$E2E_TMP"
        fi
    fi
    exit "$status"
}
