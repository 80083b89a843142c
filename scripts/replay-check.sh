#!/bin/sh
# Replays the recorded games of tests/replay and checks each dump against its stored
# expectation; with --rebless, stores the current dumps as the new expectations instead.
#
#   scripts/replay-check.sh [--rebless] GAME_DIR [NAME...]
#
# GAME_DIR is the built game folder (build/bouncero: bouncero-replay and Pictures/). Each NAME
# (default: every tests/replay/*.script) runs in a temporary copy of its game folder
# tests/replay/NAME/, with the built Pictures/ linked in, so the game's writes never reach the
# source tree. When storing, EVERY=N in the environment stores every N-th dump line in full
# (otherwise the expectation's own setting is kept; 1 for a new one).
set -eu

mode=--check
if [ "${1:-}" = "--rebless" ]; then
    mode=--bless
    shift
fi
if [ $# -lt 1 ]; then
    echo "usage: $0 [--rebless] GAME_DIR [NAME...]" >&2
    exit 2
fi
game=$(cd "$1" && pwd)
shift
source_dir=$(cd "$(dirname "$0")/.." && pwd)
replays="$source_dir/tests/replay"
replay="$game/bouncero-replay"
if [ ! -x "$replay" ] || [ ! -d "$game/Pictures" ]; then
    echo "$0: $game has no bouncero-replay or no Pictures/: build the game first" >&2
    exit 2
fi
if [ $# -eq 0 ]; then
    for script in "$replays"/*.script; do
        set -- "$@" "$(basename "$script" .script)"
    done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/bouncero-replay-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
status=0
for name in "$@"; do
    script="$replays/$name.script"
    if [ ! -f "$script" ]; then
        echo "$0: no $script" >&2
        status=2
        continue
    fi
    folder="$work/$name"
    mkdir -p "$folder"
    if [ -d "$replays/$name" ]; then
        cp -R "$replays/$name/." "$folder/"
    fi
    if [ ! -e "$folder/Pictures" ]; then
        ln -s "$game/Pictures" "$folder/Pictures"
    fi
    every=
    if [ "$mode" = --bless ] && [ -n "${EVERY:-}" ]; then
        every=$EVERY
    fi
    if ! (cd "$folder" && "$replay" $mode "$replays/$name.expected" "$script" $every); then
        status=1
        if [ "$mode" = --check ]; then
            echo "  (if the game is meant to play differently now, store the new dump with" \
                "scripts/replay-rebless.sh $game $name)"
        fi
    fi
done
exit $status
