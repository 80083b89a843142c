#!/bin/sh
# Installs the Debian packages the build and the tests need, only when one is missing.
set -e
PACKAGES="g++ cmake make pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libgtest-dev
libgmock-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick clang-format time"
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
