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

# Run from an unrelated folder: only the installed assets can be found.
cp "$settings" "$prefix/settings.json.good"
echo '{' >"$settings"
set +e
out=$(cd "$prefix" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 "$game" 2>&1)
rc=$?
set -e
[[ $rc -eq 1 ]] || fail "a broken installed settings file did not stop the start (exit $rc): $out"
[[ "$out" == "surname-quiz: assets/settings.json: not valid JSON"* ]] ||
    fail "expected one line naming the installed settings file, found: $out"
cp "$prefix/settings.json.good" "$settings"

# The game's own data is read while the window opens; a broken file there is named too, even
# where no window can open.
record="$prefix/share/surname-quiz/assets/default_record.json"
cp "$record" "$prefix/default_record.json.good"
echo '[' >"$record"
set +e
out=$(cd "$prefix" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 "$game" 2>&1)
rc=$?
set -e
[[ $rc -eq 1 ]] || fail "a broken default record did not stop the start (exit $rc): $out"
[[ "$out" == *"surname-quiz: assets/default_record.json: not valid JSON"* ]] ||
    fail "expected a line naming the broken default record, found: $out"
cp "$prefix/default_record.json.good" "$record"

bash "$here/test_first_run.sh" "$game"
echo "PASS: the installed game runs from $prefix"
