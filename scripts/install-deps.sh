#!/bin/sh
# Installs the Debian packages a job needs, only those that are missing:
#   install-deps.sh play    building and playing the game (the default)
#   install-deps.sh test    and the tests: GoogleTest, Xvfb and the X tools, ImageMagick,
#                           clang-format, a window manager, a Wayland compositor (weston), the
#                           desktop-file validators, clang with libFuzzer (make fuzz)
#   install-deps.sh bench   and the benchmarks: Google Benchmark, Xvfb, time
set -e
PLAY="g++ cmake make pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core
libx11-dev libxext-dev libwayland-dev"
TEST="libgtest-dev libgmock-dev xvfb xdotool x11-utils imagemagick clang-format time openbox
appstream desktop-file-utils groff-base clang libclang-rt-dev weston"
BENCH="libbenchmark-dev xvfb x11-utils time"
case "${1:-play}" in
play) PACKAGES="$PLAY" ;;
test) PACKAGES="$PLAY $TEST" ;;
bench) PACKAGES="$PLAY $BENCH" ;;
*)
    echo "usage: $0 [play|test|bench]" >&2
    exit 2
    ;;
esac
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q $missing
