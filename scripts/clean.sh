#!/bin/sh
# Removes a build folder but for the player's own files in its game folder (settings, best
# score and choices in BUILD/bouncero/System/), so that a clean build keeps them.
#   scripts/clean.sh BUILD
set -eu
build=${1:?usage: clean.sh BUILD}
[ -d "$build" ] || exit 0
keep="bouncero/System/BallSpeed/Speed.txt bouncero/System/Levels/Levels.txt
bouncero/System/Result/MaxResult.txt bouncero/System/bouncero.conf"
prune=""
for f in $keep; do
    prune="$prune -path $build/$f -prune -o"
done
# shellcheck disable=SC2086
find "$build" -mindepth 1 $prune ! -type d -print0 | xargs -0 rm -f
find "$build" -mindepth 1 -depth -type d -empty -delete
if [ -z "$(find "$build" -mindepth 1 -print -quit)" ]; then
    rmdir "$build"
else
    echo "clean: kept your settings, best score and choices in $build/bouncero/System/"
fi
