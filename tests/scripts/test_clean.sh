# `make clean` (scripts/clean.sh) removes a build folder but for the player's settings and best
# score in its game folder, which a rebuild then keeps.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/bouncero-clean.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
b="$tmp/build"
mkdir -p "$b/bouncero/System/Result" "$b/bouncero/System/Levels" "$b/bouncero/System/BallSpeed" \
    "$b/bouncero/System/Maps" "$b/bouncero/Pictures/Ball" "$b/asan/bouncero/System/Result" "$b/CMakeFiles"
printf '1234\r\n' >"$b/bouncero/System/Result/MaxResult.txt"
printf '2\r\n4\r\n' >"$b/bouncero/System/Levels/Levels.txt"
printf '7\r\n9\r\n' >"$b/bouncero/System/BallSpeed/Speed.txt"
printf 'sound = off\n' >"$b/bouncero/System/bouncero.conf"
for f in bouncero/bouncero bouncero/System/Maps/Level1.txt bouncero/Pictures/Ball/Ball1.bmp \
    asan/bouncero/System/Result/MaxResult.txt CMakeCache.txt "CMakeFiles/a b.o"; do
    echo x >"$b/$f"
done
sh "$top/scripts/clean.sh" "$b" >/dev/null
left=$(cd "$b" && find . -type f | sort | tr '\n' ' ')
want="./bouncero/System/BallSpeed/Speed.txt ./bouncero/System/Levels/Levels.txt ./bouncero/System/Result/MaxResult.txt ./bouncero/System/bouncero.conf "
[ "$left" = "$want" ] || { echo "FAIL: left after clean: $left"; exit 1; }
[ "$(cat "$b/bouncero/System/Result/MaxResult.txt")" = "$(printf '1234\r\n')" ] ||
    { echo "FAIL: the best score changed"; exit 1; }
# With no player's files left, the build folder goes entirely.
rm "$b/bouncero/System/BallSpeed/Speed.txt" "$b/bouncero/System/Levels/Levels.txt" \
    "$b/bouncero/System/Result/MaxResult.txt" "$b/bouncero/System/bouncero.conf"
sh "$top/scripts/clean.sh" "$b" >/dev/null
[ ! -e "$b" ] || { echo "FAIL: the empty build folder is still there"; exit 1; }
echo "PASS: clean keeps the player's files"
