# The installed game: `cmake --install` into a prefix gives the program, its pictures, maps and
# first settings, and the desktop files (entry, icons, metainfo, manual page), all sharing one
# version. With the prefix made read-only, the game started from an unrelated folder with its
# own XDG_DATA_HOME finds everything, plays a one-block level from a map in the player's folder
# to a new best score, writes it in the player's folder, and changes nothing in the prefix.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
BUILD=$(cd "$1/.." && pwd)
PREFIX="$E2E_TMP/prefix"
ID=org.bouncero.Bouncero

cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_TMP/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$E2E_TMP/install.log")"
for f in bin/bouncero share/bouncero/Pictures/Info/StartLogo.BMP \
    share/bouncero/Pictures/Block/Block1.bmp share/bouncero/System/Maps/Level1.txt \
    share/bouncero/System/BallSpeed/Speed.txt share/bouncero/System/Levels/Levels.txt \
    share/bouncero/System/Result/MaxResult.txt share/applications/$ID.desktop \
    share/metainfo/$ID.metainfo.xml share/man/man6/bouncero.6 share/doc/bouncero/LICENSE; do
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
grep -q "^\.TH BOUNCERO 6 .*\"Bouncero $version\"" "$PREFIX/share/man/man6/bouncero.6" ||
    fail "the manual page is not of version $version"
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
snapshot >"$E2E_TMP/prefix-after"
cmp -s "$E2E_TMP/prefix-before" "$E2E_TMP/prefix-after" ||
    fail "the prefix changed: $(diff "$E2E_TMP/prefix-before" "$E2E_TMP/prefix-after" | head -n 5)"
[ -z "$(ls -A "$E2E_TMP/elsewhere")" ] || fail "the game wrote into the folder it started in"
chmod -R u+w "$PREFIX"
pass
