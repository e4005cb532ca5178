#!/usr/bin/env bash
# The first frame is the same picture whether its pictures were decoded as drawn, ahead of
# the window from the last start's list, or from a list gone stale (first-frame beside the
# game does the starts and the comparison). The frames go to build/screenshots/.
# Usage: bash tests/e2e/test_first_frame.sh <path to surname-quiz>
set -euo pipefail

game=${1:?usage: test_first_frame.sh <path to surname-quiz>}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
case "$game" in /*) ;; *) game="$PWD/$game" ;; esac
check="$(dirname "$game")/first-frame"
[[ -x "$check" ]] || { echo "FAIL: no first-frame beside $game"; exit 1; }
source "$repo/tests/e2e/lib.sh"
e2e_require Xvfb
e2e_logs="first_frame.log"
shots="$repo/build/screenshots"
mkdir -p "$shots"

e2e_start_xvfb 540x960
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"
# The display's own libraries keep a few blocks until the process ends (see the tour).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work" && exec "$check" "$shots") >"$work/first_frame.log" 2>&1 ||
    fail "the first frames differ"
cat "$work/first_frame.log"
echo "PASS: the first frame is the same picture decoded as drawn, early and from a stale list"
