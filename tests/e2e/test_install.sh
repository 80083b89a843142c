# The installed game: `cmake --install` into a prefix gives the program and its two tools, its
# pictures, maps and first settings, and the desktop files (entry, icons, metainfo, the three
# manual pages), all sharing one version. With the prefix made read-only, the game started from
# an unrelated folder with its own XDG_DATA_HOME finds everything, plays a one-block level from
# a map in the player's folder to a new best score, writes it in the player's folder, and
# changes nothing in the prefix; the installed bouncero-replay replays its recording to the live
# dump. A distribution's layout, the programs in games/ and the data in share/games/bouncero/,
# chosen by CMake options alone, installs there, and its game and replay program find the data.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
BUILD=$(cd "$1/.." && pwd)
PREFIX="$E2E_TMP/prefix"
ID=org.bouncero.Bouncero

cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_TMP/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$E2E_TMP/install.log")"
PAGES="bouncero bouncero-replay bouncero-levelcheck"
# installed PREFIX BINDIR DATADIR: the programs, the game's data and the manual pages are there.
installed() {
    for f in "$2/bouncero" "$2/bouncero-replay" "$2/bouncero-levelcheck" \
        "$3/Pictures/Info/StartLogo.BMP" "$3/Pictures/Block/Block1.bmp" \
        "$3/System/Maps/Level1.txt" "$3/System/BallSpeed/Speed.txt" \
        "$3/System/Levels/Levels.txt" "$3/System/Result/MaxResult.txt"; do
        [ -s "$1/$f" ] || fail "the prefix $1 has no $f"
    done
    for page in $PAGES; do
        [ -s "$1/share/man/man6/$page.6" ] || fail "the prefix $1 has no manual page $page(6)"
    done
}
installed "$PREFIX" bin share/bouncero
for f in share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml \
    share/doc/bouncero/LICENSE; do
    [ -s "$PREFIX/$f" ] || fail "the prefix has no $f"
done
for n in 48 64 128 256; do
    icon="$PREFIX/share/icons/hicolor/${n}x$n/apps/$ID.png"
    [ "$(identify -format '%w %h' "$icon" 2>/dev/null)" = "$n $n" ] || fail "no $n x $n icon"
done
grep -qx 'Categories=Game;ArcadeGame;' "$PREFIX/share/applications/$ID.desktop" ||
    fail "the desktop entry is not in the ArcadeGame category"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$PREFIX/share/applications/$ID.desktop" ||
        fail "desktop-file-validate refuses the desktop entry"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$PREFIX/share/metainfo/$ID.metainfo.xml" \
        >"$E2E_TMP/appstream.log" 2>&1 || fail "appstreamcli: $(cat "$E2E_TMP/appstream.log")"
fi
# One version for the program, the metainfo and the manual page.
version=$("$PREFIX/bin/bouncero" --version | sed -n '1s/^Bouncero //p')
grep -q "<release version=\"$version\"" "$PREFIX/share/metainfo/$ID.metainfo.xml" ||
    fail "the metainfo's release is not $version"
for page in $PAGES; do
    man="$PREFIX/share/man/man6/$page.6"
    title=$(echo "$page" | tr '[:lower:]' '[:upper:]')
    grep -q "^\.TH $title 6 .*\"Bouncero $version\"" "$man" ||
        fail "the manual page $page(6) is not of version $version"
    ! grep -n '@[A-Z_]*@' "$man" || fail "$page(6) has a word left unfilled"
    if command -v groff >/dev/null 2>&1; then
        groff -man -Tutf8 -ww -z "$man" >"$E2E_TMP/groff.log" 2>&1 &&
            [ ! -s "$E2E_TMP/groff.log" ] || fail "groff on $page(6): $(cat "$E2E_TMP/groff.log")"
    fi
done
grep -q '^\.I /usr/share/bouncero/$' "$PREFIX/share/man/man6/bouncero.6" ||
    fail "bouncero(6) does not name the data folder /usr/share/bouncero/"
# The tools answer --help with their usage.
for tool in bouncero-replay bouncero-levelcheck; do
    ASAN_OPTIONS=detect_leaks=0 "$PREFIX/bin/$tool" --help >"$E2E_TMP/help.txt" 2>&1 &&
        grep -q "^usage: $tool " "$E2E_TMP/help.txt" || fail "$tool --help: $(cat "$E2E_TMP/help.txt")"
done
e2e_log "installed: version $version"

# The prefix read-only, and what it holds now.
chmod -R a-w "$PREFIX"
snapshot() { (cd "$PREFIX" && find . -printf '%p %m %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort); }
snapshot >"$E2E_TMP/prefix-before"

# The player's folder: fast balls and a map of one block (column 3 of row 6), which the first
# serve breaks without steering. The level range and the best score come from the first run's
# copies of the shipped files.
XDG="$E2E_TMP/xdg"
PLAYER="$XDG/bouncero/System"
mkdir -p "$PLAYER/BallSpeed" "$PLAYER/Maps" "$E2E_TMP/home" "$E2E_TMP/elsewhere"
printf '8\r\n12\r\n' >"$PLAYER/BallSpeed/Speed.txt"
printf '6\r\n..........\r\n..........\r\n..........\r\n..........\r\n..........\r\n...1......\r\n' \
    >"$PLAYER/Maps/Level1.txt"

START_DIR="$E2E_TMP/elsewhere"
START_PROGRAM="$PREFIX/bin/bouncero"
REC="$E2E_TMP/game.rec"
LIVE="$E2E_TMP/live.dump"
START_ARGS="--record $REC --dump $LIVE"
start_game XDG_DATA_HOME="$XDG" HOME="$E2E_TMP/home"
cmp -s "$PLAYER/Levels/Levels.txt" "$PREFIX/share/bouncero/System/Levels/Levels.txt" ||
    fail "the level range was not copied into the player's folder"
cmp -s "$PLAYER/Result/MaxResult.txt" "$PREFIX/share/bouncero/System/Result/MaxResult.txt" ||
    fail "the best score was not copied into the player's folder"

# Space: the logo rises and the player's level is laid out: its one block at 182, 207.
key space
wait_until 20 "the player's one-block level" \
    shows_picture "$SHOT" "$PREFIX/share/bouncero/Pictures/Block/Block1.bmp" 182 207
# The Space that follows the logo out, then the serve.
key space
sleep 0.2
key space
deadline=$(($(now_ms) + 30000))
until [ "$(tr -d '\r\n' <"$PLAYER/Result/MaxResult.txt")" = 10 ]; do
    game_running || fail "the program ended during play"
    [ "$(now_ms)" -lt "$deadline" ] ||
        fail "no new best score in the player's folder: it holds $(cat "$PLAYER/Result/MaxResult.txt")"
    sleep 0.2
done
e2e_log "the level finished: best score 10 in the player's folder"

[ -z "$(error_box)" ] || fail "an error box is up"
quit_game 2

# replays_live PROGRAM: the installed replay program, run from the folder the game started in,
# replays the recording with the installed pictures to the live game's dump.
replays_live() {
    (cd "$E2E_TMP/elsewhere" && ASAN_OPTIONS=detect_leaks=0 "$1" "$REC") \
        >"$E2E_TMP/replayed.dump" 2>"$E2E_TMP/replay.err" ||
        fail "$1 refused the recording: $(cat "$E2E_TMP/replay.err")"
    cmp -s "$LIVE" "$E2E_TMP/replayed.dump" ||
        fail "$1 differs from the live game: $("$1" --compare "$LIVE" "$E2E_TMP/replayed.dump")"
}
replays_live "$PREFIX/bin/bouncero-replay"
e2e_log "the installed bouncero-replay gives the live dump, $(wc -l <"$LIVE") lines"
snapshot >"$E2E_TMP/prefix-after"
cmp -s "$E2E_TMP/prefix-before" "$E2E_TMP/prefix-after" ||
    fail "the prefix changed: $(diff "$E2E_TMP/prefix-before" "$E2E_TMP/prefix-after" | head -n 5)"
[ -z "$(ls -A "$E2E_TMP/elsewhere")" ] || fail "the game wrote into the folder it started in"
chmod -R u+w "$PREFIX"

# A distribution's layout from a second configure of the same sources with the same flags and
# the two layout options; only what the layout changes is compiled, the rest is this build's.
LAYOUT="$E2E_TMP/layout-build"
DIST="$E2E_TMP/dist"
cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
cmake -S "$(cached CMAKE_HOME_DIRECTORY)" -B "$LAYOUT" -G "$(cached CMAKE_GENERATOR)" \
    -DCMAKE_CXX_COMPILER="$(cached CMAKE_CXX_COMPILER)" \
    -DCMAKE_BUILD_TYPE="$(cached CMAKE_BUILD_TYPE)" -DCMAKE_CXX_FLAGS="$(cached CMAKE_CXX_FLAGS)" \
    -DBOUNCERO_SANITIZE="$(cached BOUNCERO_SANITIZE)" -DBOUNCERO_WERROR="$(cached BOUNCERO_WERROR)" \
    -DBOUNCERO_TESTS=OFF -DBOUNCERO_BENCH=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER="sh;$(cd "$(dirname "$0")" && pwd)/reuse-objects.sh" \
    -DCMAKE_INSTALL_BINDIR=games -DBOUNCERO_INSTALL_DATADIR=share/games/bouncero \
    >"$E2E_TMP/layout.log" 2>&1 || fail "configuring the layout failed: $(tail -n 5 "$E2E_TMP/layout.log")"
REUSE_BUILD="$BUILD" cmake --build "$LAYOUT" -j 2 >>"$E2E_TMP/layout.log" 2>&1 ||
    fail "building the layout failed: $(tail -n 5 "$E2E_TMP/layout.log")"
cmake --install "$LAYOUT" --prefix "$DIST" >>"$E2E_TMP/layout.log" 2>&1 ||
    fail "installing the layout failed: $(tail -n 5 "$E2E_TMP/layout.log")"
installed "$DIST" games share/games/bouncero
[ ! -e "$DIST/bin" ] && [ ! -e "$DIST/share/bouncero" ] ||
    fail "the layout still installs into bin/ or share/bouncero/"
grep -q '^\.I /usr/share/games/bouncero/$' "$DIST/share/man/man6/bouncero.6" ||
    fail "bouncero(6) does not name the layout's data folder"
chmod -R a-w "$DIST"

# The game started from games/ finds its data: the player's first settings are copied from the
# layout's data folder, the start logo shows, and no error box comes up.
XDG="$E2E_TMP/xdg-dist"
START_PROGRAM="$DIST/games/bouncero"
START_ARGS=
start_game XDG_DATA_HOME="$XDG" HOME="$E2E_TMP/home"
for f in BallSpeed/Speed.txt Levels/Levels.txt Result/MaxResult.txt; do
    cmp -s "$XDG/bouncero/System/$f" "$DIST/share/games/bouncero/System/$f" ||
        fail "the layout's $f was not copied into the player's folder"
done
wait_until 10 "the start logo" shows_picture "$SHOT" \
    "$DIST/share/games/bouncero/Pictures/Info/StartLogo.BMP" 200 0
[ -z "$(error_box)" ] || fail "an error box is up in the layout's game"
quit_game 2
replays_live "$DIST/games/bouncero-replay"
e2e_log "the layout games/ and share/games/bouncero/: the game and bouncero-replay find the data"
chmod -R u+w "$DIST"
pass
