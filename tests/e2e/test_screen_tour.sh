#!/usr/bin/env bash
# Every screen in every language, drawn by the real build in a private X server, and one
# contact sheet per language: build/screenshots/sheet_<language>.png (single shots in
# build/screenshots/tour/).
# Usage: bash tests/e2e/test_screen_tour.sh <path to surname-quiz>
set -euo pipefail

game=${1:?usage: test_screen_tour.sh <path to surname-quiz>}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
case "$game" in /*) ;; *) game="$PWD/$game" ;; esac
tour="$(dirname "$game")/screen-tour"
[[ -x "$tour" ]] || { echo "FAIL: no screen-tour beside $game"; exit 1; }
source "$repo/tests/e2e/lib.sh"
e2e_require Xvfb montage python3
e2e_logs="tour_*.log"
shots="$repo/build/screenshots"
rm -rf "$shots/tour"
mkdir -p "$shots/tour"

e2e_start_xvfb 540x960
e2e_start_probe_answer
export SDL_AUDIODRIVER=dummy
# The display's own libraries (D-Bus, the GL driver) keep a few blocks until the process
# ends; under the leak checker that would fail every run for memory that is not the game's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

languages=$(python3 -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1]))["offered"]))' \
    "$repo/assets/translations/languages.json")

# Four languages at a time, each with its own data folder.
pids=()
for code in $languages; do
    mkdir -p "$work/data_$code"
    (cd "$work" && XDG_DATA_HOME="$work/data_$code" exec "$tour" "$shots/tour" "$code") \
        >"$work/tour_$code.log" 2>&1 &
    pids+=($!)
    if ((${#pids[@]} >= 4)); then
        wait "${pids[0]}" || fail "the tour stopped in a language"
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do wait "$pid" || fail "the tour stopped in a language"; done

expected=$(grep -c 'snap("' "$repo/tests/e2e/screen_tour.cpp")
label_font="$repo/assets/fonts/OpenSans-Regular.ttf"
for code in $languages; do
    count=$(find "$shots/tour" -name "${code}_*.png" | wc -l)
    ((count == expected)) || fail "$code: $count screens drawn, $expected expected"
    for png in "$shots/tour/${code}"_*.png; do
        colours=$(convert "$png" -format %k info:)
        ((colours > 50)) || fail "$(basename "$png") looks blank ($colours colours)"
    done
    montage -font "$label_font" -pointsize 14 -fill white -label '%t' \
        "$shots/tour/${code}"_*.png -tile 6x -geometry 270x480+6+6 -background '#222222' \
        "$shots/sheet_$code.png" || fail "no contact sheet for $code"
done
# The same screens in a 20:9 phone's window, English and Arabic: the canvas letterboxed, the
# screens' backgrounds drawn into the bars.
mkdir -p "$shots/tour_phone"
rm -f "$shots/tour_phone"/*.png
for code in en ar; do
    mkdir -p "$work/data_phone_$code"
    (cd "$work" && XDG_DATA_HOME="$work/data_phone_$code" \
        "$tour" --window=432x960 "$shots/tour_phone" "$code") >"$work/tour_phone_$code.log" 2>&1 ||
        fail "the phone-shaped tour stopped in $code"
    count=$(find "$shots/tour_phone" -name "${code}_*.png" | wc -l)
    ((count == expected)) || fail "$code phone: $count screens drawn, $expected expected"
    first=$(find "$shots/tour_phone" -name "${code}_*.png" | LC_ALL=C sort | head -n 1)
    [[ $(identify -format %wx%h "$first") == 432x960 ]] || fail "$code phone: not a 432x960 window"
    montage -font "$label_font" -pointsize 14 -fill white -label '%t' \
        "$shots/tour_phone/${code}"_*.png -tile 6x -geometry 216x480+6+6 -background '#222222' \
        "$shots/sheet_phone_$code.png" || fail "no phone contact sheet for $code"
done
echo "PASS: every screen in every language; contact sheets in build/screenshots/sheet_*.png"
