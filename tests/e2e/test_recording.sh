# A recorded game: more than 30 seconds of real play under --record with --dump (the serve,
# steering both ways, fire, Alt's pause, the help panel, a lost ball, the options dialog with a
# spinner click, typing and OK, the next game) replays with bouncero-replay to a dump identical
# to the live one, also copied to another folder with other settings files. A recording killed
# mid-game replays up to its last whole tick. A game started with the sound off by the
# player's choices replays to its live dump too, and plays back silent. A corrupt or foreign
# file is refused with its line and the reason, by bouncero-replay and by --play.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
REC="$E2E_TMP/game.rec"
LIVE="$E2E_TMP/live.dump"
REPLAY="$GAME/bouncero-replay"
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

START_ARGS="--record $REC --dump $LIVE"
start_game
began=$(now_ms)
serve
sleep 1
hold Left 1.5
hold Right 2
hold shift 1.5
key alt
sleep 1
key alt
sleep 0.5
key F1
sleep 1.5
key F1
sleep 1
# The paddle held at the wall: the ball gets past it.
hold Left 12
key space
sleep 2
key F2
sleep 1
click $((265 + 25)) $((112 + 8))
click 250 48
key BackSpace
key 5
sleep 0.5
click $((112 + 48)) $((184 + 9))
sleep 2
serve
hold Right 3
played=$(($(now_ms) - began))
[ "$played" -ge 30000 ] || fail "only $played ms of play"
quit_game 5
e2e_log "recorded $(wc -l <"$REC") script lines and $(wc -l <"$LIVE") dump lines in $played ms"

grep -q '^dialog up StartLevel$' "$REC" || fail "the spinner click was not recorded"
grep -q '^dialog ok$' "$REC" || fail "OK was not recorded"
grep -q '^dialog set SlowSpeed 5$' "$REC" || fail "the typed speed was not recorded"
grep -q '"LifeEnergy":[0-9]*[^0-9]' "$LIVE" || fail "no life energy in the dump"
energies=$(grep -o '"LifeEnergy":[0-9-]*' "$LIVE" | sort -u | wc -l)
[ "$energies" -gt 1 ] || fail "no ball was lost (the life energy never changed)"

replays_same "$REC" "$LIVE" "$GAME"
e2e_log "bouncero-replay gives the live dump, $(wc -l <"$LIVE") lines"

# Another folder whose own settings say otherwise: the recording carries what it started from.
OTHER="$E2E_TMP/other"
mkdir -p "$OTHER/System/BallSpeed" "$OTHER/System/Levels" "$OTHER/System/Result"
printf '2\r\n3\r\n' >"$OTHER/System/BallSpeed/Speed.txt"
printf '5\r\n9\r\n' >"$OTHER/System/Levels/Levels.txt"
printf '999\r\n' >"$OTHER/System/Result/MaxResult.txt"
cp "$REC" "$OTHER/game.rec"
replays_same "$OTHER/game.rec" "$LIVE" "$OTHER"
[ "$(cat "$OTHER/System/Result/MaxResult.txt")" = "$(printf '999\r\n')" ] ||
    fail "replaying wrote into the folder it ran from"
e2e_log "the same from another folder with other settings"

# Killed mid-game: the recording replays up to its last whole tick, as the game had it.
REC="$E2E_TMP/killed.rec"
LIVE="$E2E_TMP/killed.dump"
START_ARGS="--record $REC --dump $LIVE"
start_game
serve
hold Left 1
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=
ASAN_OPTIONS=detect_leaks=0 "$REPLAY" "$REC" >"$E2E_TMP/killed-replayed.dump" 2>"$E2E_TMP/replay.err" ||
    fail "the killed recording does not replay: $(cat "$E2E_TMP/replay.err")"
# The game writes each line of the recording before the dump's line for it, so the kill can
# fall between the two: the replay then has the one line more that the live dump never got.
lines=$(wc -l <"$LIVE")
replayed=$(wc -l <"$E2E_TMP/killed-replayed.dump")
[ "$lines" -gt 100 ] || fail "the killed game dumped only $lines lines"
[ "$replayed" -ge "$lines" ] && [ "$replayed" -le $((lines + 1)) ] ||
    fail "the killed recording replays $replayed lines, the live game dumped $lines"
# Its whole lines: the kill may also cut the last one short.
head -n "$lines" "$LIVE" >"$E2E_TMP/killed-whole.dump"
head -n "$lines" "$E2E_TMP/killed-replayed.dump" | cmp -s - "$E2E_TMP/killed-whole.dump" ||
    fail "the killed recording's replay differs from the live game"
e2e_log "killed mid-game: $lines lines replay as they were played"

# Started with the sound off by the player's choices: the recording says so before its start
# and replays to the live dump. Its playback is silent, while the same recording without that
# line plays the game's sounds (the gun fired).
printf 'sound = off\n' >"$GAME/System/bouncero.conf"
REC="$E2E_TMP/silent.rec"
LIVE="$E2E_TMP/silent.dump"
START_ARGS="--record $REC --dump $LIVE"
start_game
began=$(now_ms)
serve
hold shift 1
hold Left 1
played=$(($(now_ms) - began))
quit_game 5
# The game went at Esc's press: its release never reached the X server, which would give it to
# the next game.
xdotool keyup Escape
rm "$GAME/System/bouncero.conf"
[ "$(grep -B 1 -x start "$REC" | head -n 1)" = "sound 0" ] || fail "no 'sound 0' before 'start'"
head -n 1 "$LIVE" | grep -q '"SoundOn":false' || fail "the live game started with the sound on"
grep -q '"snd":\["' "$LIVE" && fail "sounds in a game played with the sound off"
replays_same "$REC" "$LIVE" "$GAME"
e2e_log "started with the sound off: the replay gives the live dump, $(wc -l <"$LIVE") lines"

# play_sound FILE: --play FILE for the recorded game's time; HEARD is how many bytes of the
# sound it made are not silence.
play_sound() {
    START_ARGS="--play $1"
    start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/play.raw"
    sleep $((played / 1000 + 2))
    quit_game 5
    xdotool keyup Escape
    [ -s "$E2E_TMP/play.raw" ] || fail "the playback opened no sound device on the disk driver"
    HEARD=$(tr -d '\000' <"$E2E_TMP/play.raw" | wc -c)
}
play_sound "$REC"
[ "$HEARD" -eq 0 ] || fail "the playback of the silent game made $HEARD bytes of sound"
grep -vx 'sound 0' "$REC" >"$E2E_TMP/loud.rec"
play_sound "$E2E_TMP/loud.rec"
[ "$HEARD" -gt 0 ] || fail "the playback with the sound on made no sound"
e2e_log "its playback is silent; with the sound on it is not"

# refused FILE WHAT: bouncero-replay and --play refuse the file, naming a line and the reason.
refused() {
    ASAN_OPTIONS=detect_leaks=0 "$REPLAY" "$1" >/dev/null 2>"$E2E_TMP/refused.err" &&
        fail "bouncero-replay took $2"
    grep -q "line [0-9]*: $3" "$E2E_TMP/refused.err" ||
        fail "bouncero-replay on $2 said: $(cat "$E2E_TMP/refused.err")"
    ASAN_OPTIONS=detect_leaks=0 "$GAME/bouncero" --play "$1" >/dev/null 2>"$E2E_TMP/refused.err" &&
        fail "--play took $2"
    grep -q "line [0-9]*: $3" "$E2E_TMP/refused.err" || fail "--play on $2 said: $(cat "$E2E_TMP/refused.err")"
    grep -q -e 'runtime error' -e AddressSanitizer "$E2E_TMP/refused.err" && fail "a fault on $2"
    return 0
}
printf 'recording 1\nstart\ntick zero\n' >"$E2E_TMP/bad.rec"
refused "$E2E_TMP/bad.rec" "a bad tick" "the lag count must be"
printf 'recording 1\nfile System/../../etc/x hello\n' >"$E2E_TMP/path.rec"
refused "$E2E_TMP/path.rec" "a file outside the game" "'file' needs a file of the game's folder"
refused "$GAME/Pictures/Ball/Ball1.bmp" "a picture" "unknown command"
e2e_log "corrupt and foreign files refused"
pass
