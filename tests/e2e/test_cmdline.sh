# The command line: --help and --version print and exit 0; a bad option or value prints one
# line and the hint on standard error and exits 2 without opening a window (it is run with a
# display that does not exist, where opening one would fail otherwise). With no display at all
# the program says so and exits.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
PROGRAM="$GAME/bouncero"

# run_program ARGS...: runs the program with no display; sets OUT, ERR and STATUS.
run_program() {
    timeout 20 env -u WAYLAND_DISPLAY DISPLAY=:987 ASAN_OPTIONS=detect_leaks=0 "$PROGRAM" "$@" \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err"
    STATUS=$?
    OUT=$(cat "$E2E_TMP/out")
    ERR=$(cat "$E2E_TMP/err")
}

for help in --help -h; do
    run_program $help
    [ "$STATUS" -eq 0 ] || fail "$help: exit status $STATUS"
    [ -z "$ERR" ] || fail "$help wrote to standard error: $ERR"
    printf '%s\n' "$OUT" | head -n 1 | grep -qx 'Usage: bouncero \[OPTION\]\.\.\.' ||
        fail "$help: no usage line"
    for word in --window --fullscreen --scale --version F11 Esc Space; do
        printf '%s\n' "$OUT" | grep -q -e "$word" || fail "$help does not mention $word"
    done
done

run_program --version
[ "$STATUS" -eq 0 ] || fail "--version: exit status $STATUS"
printf '%s\n' "$OUT" | head -n 1 | grep -qE '^Bouncero [0-9]+\.[0-9]+\.[0-9]+$' ||
    fail "--version prints '$(printf '%s\n' "$OUT" | head -n 1)'"

# bad ARGS... -- MESSAGE: the program refuses the arguments with that line and the hint.
bad() {
    message=$1
    shift
    run_program "$@"
    [ "$STATUS" -eq 2 ] || fail "$*: exit status $STATUS, not 2"
    [ -z "$OUT" ] || fail "$*: wrote to standard output: $OUT"
    want=$(printf 'bouncero: %s\nTry '"'"'bouncero --help'"'"' for more information.' "$message")
    [ "$ERR" = "$want" ] || fail "$*: standard error is '$ERR'"
}
bad "unrecognized option '--frob'" --frob
bad "unrecognized option '--windowed'" --window --windowed
bad "unexpected argument 'extra'" extra
bad "option '--scale' requires a number" --scale
bad "invalid scale 'two': give a whole number from 1 to 8" --scale two
bad "invalid scale '0': give a whole number from 1 to 8" --scale=0
bad "invalid scale '12': give a whole number from 1 to 8" --window --scale 12
e2e_log "help, version and bad options"

# With no display at all the program says so in one line and exits at once, instead of running
# unseen in a virtual driver.
start=$(now_ms)
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 \
    "$PROGRAM" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
STATUS=$?
took=$(($(now_ms) - start))
[ "$STATUS" -ne 0 ] && [ "$STATUS" -ne 124 ] || fail "with no display: exit status $STATUS"
[ "$took" -lt 1000 ] || fail "with no display it took $took ms to give up"
[ "$(cat "$E2E_TMP/err")" = "bouncero: no display to open the game window on: DISPLAY and WAYLAND_DISPLAY are unset or unreachable" ] ||
    fail "with no display it said: $(cat "$E2E_TMP/err")"
e2e_log "no display: status $STATUS after $took ms"
pass
