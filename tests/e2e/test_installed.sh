#!/usr/bin/env bash
# The game installed with `cmake --install` to a fresh prefix runs from there: it reads the
# assets installed beside it (a broken installed settings file stops it, naming the file),
# and the first-run test passes on the installed program.
# Usage: bash tests/e2e/test_installed.sh <build folder>
set -euo pipefail

build=${1:?usage: test_installed.sh <build folder>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
game="$prefix/bin/surname-quiz"
settings="$prefix/share/surname-quiz/assets/settings.json"
[[ -x "$game" ]] || fail "no program at $game"
[[ -f "$settings" ]] || fail "no assets installed at $settings"

# Starts the game with one installed file broken ($1: the file, $2: its text, then what env
# is to change) from an unrelated folder, so only the installed assets can be found; sets rc
# and out, and mends the file.
start_broken() {
    cp "$1" "$prefix/good.copy"
    echo "$2" >"$1"
    set +e
    out=$(cd "$prefix" && env "${@:3}" SDL_AUDIODRIVER=dummy timeout 20 "$game" 2>&1)
    rc=$?
    set -e
    cp "$prefix/good.copy" "$1"
}

start_broken "$settings" '{' SDL_VIDEODRIVER=dummy
[[ $rc -eq 1 ]] || fail "a broken installed settings file did not stop the start (exit $rc): $out"
[[ "$out" == "surname-quiz: assets/settings.json: not valid JSON"* ]] ||
    fail "expected one line naming the installed settings file, found: $out"

# The game's own data is read while the window opens; a broken file there is named first, even
# where no window can open.
start_broken "$prefix/share/surname-quiz/assets/default_record.json" '[' \
    -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
[[ $rc -eq 1 ]] || fail "a broken default record did not stop the start (exit $rc): $out"
[[ "$out" == *"surname-quiz: assets/default_record.json: not valid JSON"* ]] ||
    fail "expected a line naming the broken default record, found: $out"

bash "$here/test_first_run.sh" "$game"
echo "PASS: the installed game runs from $prefix"
