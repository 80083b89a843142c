# Recorded games whose writes the live game could not make, played as a player who may not
# write the files (as root the game runs as an unprivileged user): the options dialog's OK
# refused with "File access denied." over a read-only Levels.txt, and a new best score that
# cannot be saved. The recordings carry the refusals, so each replays, in a folder where the
# writes would go through, byte for byte to its live dump.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
OUT="$E2E_TMP/out"
mkdir "$OUT"
PLAYER=./bouncero
RUN_AS=
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null 2>&1 || fail "setpriv is needed to play as another user"
    chmod 755 "$E2E_TMP"
    chown -R 65534:65534 "$GAME" "$OUT"
    PLAYER=setpriv
    RUN_AS="--reuid=65534 --regid=65534 --clear-groups ./bouncero"
fi
SYSTEM="$GAME/System"
# play NAME: the game recorded into NAME.rec and NAME.dump, its files beside it (no player's
# folder: HOME and XDG_DATA_HOME are empty).
play() {
    REC="$OUT/$1.rec"
    LIVE="$OUT/$1.dump"
    START_PROGRAM=$PLAYER
    START_ARGS="$RUN_AS --record $REC --dump $LIVE"
    start_game HOME= XDG_DATA_HOME=
}

# The OK refused: the level range cannot be written.
printf '8\r\n12\r\n' >"$SYSTEM/BallSpeed/Speed.txt"
printf '1\r\n2\r\n' >"$SYSTEM/Levels/Levels.txt"
chmod 444 "$SYSTEM/Levels/Levels.txt"
play refused-ok
sleep 1
key F2
sleep 0.5
key 5 Return
box=$(wait_error_box 20) || fail "no error box for the OK refused"
dismiss_error_box "$box"
sleep 0.3
key Escape
sleep 0.5
quit_game 5
grep -q '^unwritable System/Levels/Levels.txt File access denied$' "$REC" ||
    fail "the refused check is not in the recording"
grep -q '"err":\["File access denied."\]' "$LIVE" || fail "the live game showed no refusal"
[ "$(cat "$SYSTEM/Levels/Levels.txt")" = "$(printf '1\r\n2\r\n')" ] || fail "Levels.txt changed"
replays_same "$REC" "$LIVE"
# Watched with --play (where the files could be written), the OK is refused as it was.
START_PROGRAM=./bouncero
START_ARGS="--play $REC"
start_game
box=$(wait_error_box 20) || fail "--play did not meet the refused OK"
dismiss_error_box "$box"
quit_game 5
e2e_log "the OK refused over a read-only Levels.txt replays and plays back as played"

# The best score that cannot be saved: a level of one row, finished ball by ball (the balls
# are served upwards into it); every new score beats the best.
chmod 644 "$SYSTEM/Levels/Levels.txt"
printf -- '-15\r\n25\r\n' >"$SYSTEM/BallSpeed/Speed.txt"
printf '1\r\n1\r\n' >"$SYSTEM/Levels/Levels.txt"
printf -- '-1000000\r\n' >"$SYSTEM/Result/MaxResult.txt"
printf '1\r\n1111111111\r\n' >"$SYSTEM/Maps/Level1.txt"
chmod 444 "$SYSTEM/Result/MaxResult.txt"
play unsaved-best
serve
box=
deadline=$(($(now_ms) + 90000))
while [ -z "$box" ]; do
    key space
    sleep 0.6
    box=$(error_box)
    [ "$(now_ms)" -lt "$deadline" ] || fail "the level was not finished in 90 s"
    game_running || fail "the game ended before the level was finished"
done
dismiss_error_box "$box"
sleep 0.5
quit_game 5
grep -q '^unwritable System/Result/MaxResult.txt File access denied$' "$REC" ||
    fail "the refused write is not in the recording"
grep -q '"err":\["File access denied."\]' "$LIVE" || fail "the live game showed no refusal"
[ "$(cat "$SYSTEM/Result/MaxResult.txt")" = "$(printf -- '-1000000\r\n')" ] ||
    fail "the best score was written"
replays_same "$REC" "$LIVE"
e2e_log "the best score that could not be saved replays as played ($(wc -l <"$LIVE") lines)"
pass
