#!/bin/sh
# Keeps the layers what docs/ARCHITECTURE.md says they are: each folder of src/ includes only
# the layers below it, SDL and the display libraries are included only by the platform code
# that needs them, and only the engine (the file layer and its platforms) and the test harness
# reach the operating system's file calls themselves. Lists every line that breaks a rule.
# Usage: test_layers.sh [ROOT]   (ROOT defaults to the repository)
set -eu
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

# The layers each layer may include besides itself.
allowed() {
    case "$1" in
    engine) echo "" ;;
    engine/sdl | engine/headless | art) echo "engine" ;;
    sprites) echo "engine game art" ;;
    game) echo "engine sprites art options" ;;
    options) echo "engine game art" ;;
    replay) echo "engine game sprites options" ;;
    shell) echo "engine game options art replay" ;;
    harness) echo "engine engine/headless game sprites options art replay shell" ;;
    editor) echo "engine game sprites art shell harness" ;;
    tools) echo "engine game sprites art options replay shell harness" ;;
    # The program's entry puts the whole game together on the real platform.
    entry) echo "engine engine/sdl game sprites art options replay shell harness editor" ;;
    *) echo "-" ;;
    esac
}

failures=$(mktemp)
trap 'rm -f "$failures"' EXIT

# The layer of a source file: its folder under src/ (the engine's platforms are layers of their
# own), the program's entry or tools.
layer_of() {
    case "$1" in
    src/engine/sdl/*) echo engine/sdl ;;
    src/engine/headless/*) echo engine/headless ;;
    src/*/*) dir=${1#src/} && echo "${dir%%/*}" ;;
    src/*) echo entry ;;
    tools/*) echo tools ;;
    *) echo "" ;;
    esac
}

sources=$(git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp')
[ -n "$sources" ] || { echo "FAIL: no sources listed under $root (not a git checkout?)"; exit 1; }

for file in $sources; do
    layer=$(layer_of "$file")
    ok="$layer $(allowed "$layer")"
    grep -n '^#include "' "$file" | while IFS= read -r line; do
        included=$(echo "$line" | sed -E 's/^[0-9]+:#include "(.*)\/[^/]*".*/\1/')
        case " $ok " in
        *" $included "*) ;;
        *) echo "$file:$line: $layer may not include $included" >>"$failures" ;;
        esac
    done
done

# SDL and the display libraries: the SDL platform, and the engine's few files that decode
# pictures, draw text and start threads with SDL's help.
# shellcheck disable=SC2086 # the list of sources is split into file names
grep -nE '^#include <(SDL|X11/|wayland-|fontconfig/)' $sources |
    grep -vE '^src/engine/(sdl/|Picture\.cpp|Text\.cpp|Threads\.cpp)' |
    sed 's/$/: SDL and the display libraries belong to the platform/' >>"$failures" || true

# The operating system's file calls: only through the file layer.
# shellcheck disable=SC2086
grep -nE 'fopen|ofstream|mkstemp|mkdtemp|link\(|fsync\(|stat\(' $sources |
    grep -vE '^src/(engine|harness)/' |
    sed 's/$/: files go through TFileSystem/' >>"$failures" || true

if [ -s "$failures" ]; then
    echo "FAIL: the layers are broken here:"
    cat "$failures"
    exit 1
fi
echo "PASS: every layer includes only those below it, and files go through the file layer"
