#!/bin/sh
# Stores the current dumps of the recorded games as their new expectations, after a change to
# the game that is meant to change them: scripts/replay-rebless.sh GAME_DIR [NAME...]
exec sh "$(dirname "$0")/replay-check.sh" --rebless "$@"
