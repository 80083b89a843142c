# Recorded games that replay exactly where play went off the usual path: the options dialog
# over a paused game with two edits typed (FastSpeed, then SlowSpeed) and Cancel clicked, and
# with three edits typed and OK pressed by Return; then the focus lost to another window that
# closes (without a window manager the focus falls back to the root window, and the game is not
# told it has it again), keys typed into that window, and keys and Esc reaching the game. Each
# recording's replay is byte for byte the live dump.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
printf '8\r\n12\r\n' >"$GAME/System/BallSpeed/Speed.txt"
printf '1\r\n2\r\n' >"$GAME/System/Levels/Levels.txt"

# The options dialog's corner on the screen, and a click at a point of it.
DX=122
DY=195
click() {
    xdotool mousemove $((DX + $1)) $((DY + $2))
    sleep 0.1
    xdotool click 1
    sleep 0.2
}
# typed KEY...: keys into the dialog, a moment apart.
typed() {
    for k in "$@"; do
        key "$k"
        sleep 0.15
    done
}

REC="$E2E_TMP/dialog.rec"
LIVE="$E2E_TMP/dialog.dump"
START_ARGS="--record $REC --dump $LIVE"
start_game
serve
sleep 1
# Paused, two edits: the focus starts on SlowSpeed; FastSpeed is typed into first.
key alt
sleep 0.3
key F2
sleep 0.5
typed Tab 9 shift+Tab 7
click $((208 + 44)) $((184 + 9))
key alt
sleep 1
# Paused, three edits, OK by Return: the settings are written and a new game begins.
key alt
sleep 0.3
key F2
sleep 0.5
typed 5 Tab 6 Tab 3 0 Return
sleep 0.5
key alt
sleep 1
quit_game 5
grep -q '^dialog cancel$' "$REC" || fail "Cancel was not recorded"
grep -q '^dialog ok$' "$REC" || fail "OK was not recorded"
[ "$(grep -c '^dialog set' "$REC")" -ge 5 ] || fail "the edits typed were not recorded"
grep -q 'Speed.txt":"5\\r\\n6\\r\\n"' "$LIVE" || fail "OK did not write the speeds typed"
replays_same "$REC" "$LIVE"
e2e_log "the paused dialog with two and three edits replays as played ($(wc -l <"$LIVE") lines)"

# The focus: another window takes it and closes. Keys typed while it has the focus are its own;
# then the keyboard reaches the game through the root window, which the game was never told of.
REC="$E2E_TMP/focus.rec"
LIVE="$E2E_TMP/focus.dump"
START_ARGS="--record $REC --dump $LIVE"
start_game
serve
sleep 0.5
xmessage -geometry +100+100 "another window" &
OTHER_PID=$!
other=
deadline=$(($(now_ms) + 10000))
while [ -z "$other" ]; do
    other=$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n 1)
    [ "$(now_ms)" -lt "$deadline" ] || fail "the other window did not open"
    sleep 0.1
done
xdotool windowfocus --sync "$other"
sleep 0.5
xdotool key a b space
sleep 0.5
kill "$OTHER_PID"
wait "$OTHER_PID" 2>/dev/null
xdotool mousemove 300 300
sleep 0.5
grep -q '^active 0$' "$REC" || fail "the focus lost was not recorded"
xdotool key F3
sleep 0.3
xdotool keydown Left
sleep 0.5
xdotool keyup Left
xdotool key Escape
wait_exit 5 || fail "Esc from the root window's focus did not quit the game"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after Esc"
check_log
awk '/^active 0$/ { lost = 1 } lost && /^active 1$/ { back = 1 } back && /^key 114$/ { ok = 1 }
     END { exit !ok }' "$REC" || fail "the keys after the focus came back are not in the recording"
replays_same "$REC" "$LIVE"
e2e_log "keys that reach the game without its focus replay as played ($(wc -l <"$LIVE") lines)"
pass
