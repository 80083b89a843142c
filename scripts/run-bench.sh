#!/bin/sh
# Runs the benchmarks of a build: the frame tick on its fixed scenes, the present, real play by
# the level bot, kill trials of the settings write, then start-up time and memory and the CPU
# in play and paused of the game beside bare SDL programs on a private Xvfb screen (the server's
# own CPU counted too), and the memory that reading the largest recording takes. The figures
# come last, one a line
# ("ratio busy_tick/sdl_software: 0.25").
#
#   scripts/run-bench.sh BUILD_DIR [RUNS]
#
# RUNS: start-ups of each program (default 5). Extra flags for the frame-tick program can be
# given in BENCH_FLAGS (e.g. BENCH_FLAGS=--benchmark_repetitions=10).
set -u

if [ $# -lt 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 BUILD_DIR [RUNS]" >&2
    exit 2
fi
BUILD=$(cd "$1" && pwd)
RUNS=${2:-5}
GAME="$BUILD/bouncero"
for program in "$BUILD/bench_frame_tick" "$BUILD/bench_present" "$BUILD/bench_realplay" \
    "$BUILD/bench_settings_kill" "$BUILD/bench_startup" "$BUILD/bench_bare_window" \
    "$GAME/bouncero"; do
    if [ ! -x "$program" ]; then
        echo "run-bench: $program is missing (build the release build first)" >&2
        exit 1
    fi
done
if [ ! -d "$GAME/Pictures" ]; then
    echo "run-bench: $GAME/Pictures is missing (the pictures target writes it)" >&2
    exit 1
fi

TMP=$(mktemp -d "${TMPDIR:-/tmp}/bouncero-bench.XXXXXX") || exit 1
XVFB_PID=
cleanup() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 130' INT HUP TERM

status=0
number=

echo "== frame tick =="
# shellcheck disable=SC2086 # BENCH_FLAGS holds several flags
BOUNCERO_GAME_DIR="$GAME" "$BUILD/bench_frame_tick" --benchmark_color=false ${BENCH_FLAGS:-} \
    >"$TMP/tick.txt" 2>&1 || status=1
grep -v -E '^(ratio|allocs|time|error) ' "$TMP/tick.txt"

echo "== present =="
# shellcheck disable=SC2086 # BENCH_FLAGS holds several flags
BOUNCERO_GAME_DIR="$GAME" "$BUILD/bench_present" --benchmark_color=false ${BENCH_FLAGS:-} \
    >"$TMP/present.txt" 2>&1 || status=1
grep -v -E '^(ratio|time|error) ' "$TMP/present.txt"

echo "== real play =="
BOUNCERO_GAME_DIR="$GAME" "$BUILD/bench_realplay" >"$TMP/realplay.txt" 2>&1 || status=1
grep -v -E '^(ratio|time|count|error) ' "$TMP/realplay.txt"

echo "== settings kill trials =="
"$BUILD/bench_settings_kill" 1000 "$TMP" >"$TMP/kill.txt" 2>&1 || status=1
grep -v -E '^(count|error) ' "$TMP/kill.txt"

echo "== start-up and memory =="
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "error startup: Xvfb is needed (scripts/install-deps.sh installs it)" >"$TMP/startup.txt"
    status=1
else
    # Xvfb picks a free display and writes its number; 800x600 so that the full-screen window
    # covers the screen exactly.
    unset WAYLAND_DISPLAY
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset \
        3>"$TMP/display" >"$TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    number=
    tries=0
    while [ -z "$number" ] && [ $tries -lt 200 ]; do
        number=$(head -n 1 "$TMP/display" 2>/dev/null)
        [ -n "$number" ] || sleep 0.05
        tries=$((tries + 1))
    done
    if [ -z "$number" ]; then
        echo "error startup: Xvfb did not start: $(cat "$TMP/xvfb.log")" >"$TMP/startup.txt"
        status=1
    else
        # The game runs from a copy of its folder, so that nothing it writes lands in the build.
        cp -R "$GAME" "$TMP/game"
        DISPLAY=":$number" "$BUILD/bench_startup" "$TMP/game" "$BUILD/bench_bare_window" \
            "$RUNS" 1000 >"$TMP/startup.txt" 2>&1 || status=1
    fi
fi
grep -v -E '^(ratio|time|memory|delta|delta_like_game|error) ' "$TMP/startup.txt"

echo "== process CPU in play =="
if [ -n "$number" ]; then
    SCRIPTS=$(cd "$(dirname "$0")/.." && pwd)
    DISPLAY=":$number" sh "$SCRIPTS/bench/process_cpu.sh" "$TMP/game" "$BUILD/bench_bare_window" \
        "$RUNS" 5 "$XVFB_PID" >"$TMP/cpu.txt" 2>&1 || status=1
else
    echo "error process_cpu: no Xvfb" >"$TMP/cpu.txt"
fi
grep -v -E '^(ratio|time|error) ' "$TMP/cpu.txt"

echo "== a recording's memory =="
if [ -n "$number" ]; then
    SCRIPTS=$(cd "$(dirname "$0")/.." && pwd)
    mkdir -p "$TMP/recordings"
    DISPLAY=":$number" sh "$SCRIPTS/bench/recording_memory.sh" "$TMP/game" "$TMP/recordings" \
        >"$TMP/memory.txt" 2>&1 || status=1
else
    echo "error recording_memory: no Xvfb" >"$TMP/memory.txt"
fi
grep -v -E '^(ratio|memory|error) ' "$TMP/memory.txt"

echo "== figures =="
grep -h -E '^(ratio|allocs|time|count|memory|delta|delta_like_game|error) ' "$TMP/tick.txt" \
    "$TMP/present.txt" "$TMP/realplay.txt" "$TMP/kill.txt" "$TMP/startup.txt" "$TMP/cpu.txt" \
    "$TMP/memory.txt"
exit $status
