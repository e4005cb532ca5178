#!/usr/bin/env bash
# The daily, its results, the stats and the transfer panels in the real SDL build, in English
# and Arabic, in the desktop window and in a phone's tall one, reached with real clicks.
# Where to click comes from the headless layout (the scenario runner's dump). Screenshots go
# to build/screenshots/.
# Usage: bash tests/e2e/test_daily_screens.sh <path to surname-quiz>
set -euo pipefail

game=${1:?usage: test_daily_screens.sh <path to surname-quiz>}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
shots="$repo/build/screenshots"
mkdir -p "$shots"
case "$game" in /*) ;; *) game="$PWD/$game" ;; esac
runner="$(dirname "$game")/tests/scenario"
[[ -x "$game" ]] || { echo "FAIL: no game program at $game"; exit 1; }
[[ -x "$runner" ]] || { echo "FAIL: no scenario runner at $runner"; exit 1; }
source "$repo/tests/e2e/lib.sh"
e2e_require Xvfb xdotool import convert python3 zbarimg

# The archive's oldest date, played again as practice.
first_date=$(date -d '-59 days' +%F)

# Every control's place on the canvas, from the headless app in the same states.
{
echo "date $(date +%F)"
cat <<'EOF'
start
advance 0.1
dump
press Ok
advance 2
dump
press Options
advance 0.1
dump
press Language
advance 0.1
dump
press ar
press Options/MainMenu
press Play
advance 0.1
dump
press Daily
advance 0.1
dump
answer
advance 0.1
dump
press NextQuestionButton
press Pass
press Pass
press Pass
press Pass
advance 0.1
dump
press DailyResults/Back
press Options
press Stats
advance 0.1
dump
press StatsBack
press Transfer
advance 0.1
dump
press TransferBack
press Options/MainMenu
press Play
press Daily
advance 0.1
press Archive
advance 0.1
dump
EOF
echo "press Archive$first_date"
echo "advance 0.1"
echo "dump"
} >"$work/places.scn"
(cd "$repo" && "$runner" "$work/places.scn") >"$work/places.txt" || fail "the layout dump failed"

# The centre of a control, as "x y" in canvas units: its first visible match in one state's
# dump (0 splash, 1 menu, 2 options, 3 languages, 4 play, 5 question, 6 solved, 7 results,
# 8 stats, 9 transfer, 10 archive, 11 practice question). Buttons and fields only: a panel
# may share a button's name.
place() {
    python3 - "$work/places.txt" "$1" "$2" <<'EOF'
import re, sys
section = -1
for line in open(sys.argv[1]):
    if not line.startswith(" "):
        section += 1
    m = re.match(r"\s*(\S+) \[(\w+)\]( hidden)?.* @([-\d.]+),([-\d.]+) ([\d.]+)x([\d.]+)$", line)
    if section == int(sys.argv[3]) and m and m.group(1) == sys.argv[2] and not m.group(3) \
            and m.group(2) in ("Button", "TextField") and float(m.group(6)) > 0:
        x, y, w, h = map(float, m.group(4, 5, 6, 7))
        print(int(x + w / 2), int(y + h / 2))
        sys.exit(0)
sys.exit(1)
EOF
}

surname=$(python3 - "$work/places.txt" <<'EOF'
import re, sys
for line in open(sys.argv[1]):
    m = re.match(r'\s*SurnameRisolto \[Label\] "(.*)" @', line)
    if m:
        print(m.group(1))
        break
EOF
)
[[ -n "$surname" ]] || fail "no surname of the first daily player in the layout dump"

# A real click at a control's centre, through the window's letterbox.
click() {  # $1: state, $2: control, $3: seconds to wait after
    local at cx cy
    at=$(place "$2" "$1") || fail "no place for $2 in the layout"
    read -r cx cy <<<"$at"
    read -r wx wy <<<"$(python3 -c "
w, h = $win_w, $win_h
s = min(w / 1080, h / 1920)
print(int((w - 1080 * s) // 2 + $cx * s), int((h - 1920 * s) // 2 + $cy * s))")"
    xdotool mousemove --window "$wid" "$wx" "$wy"
    sleep 0.1
    xdotool click 1
    sleep "${3:-0.4}"
}

shot() { e2e_shot "$1" "$wid"; }

run_profile() {  # $1: profile name, $2 x $3: window size, $4: language code or ""
    local profile=$1 lang=$4
    win_w=$2 win_h=$3
    e2e_start_xvfb "${win_w}x${win_h}"
    rm -rf "$work/data"
    mkdir -p "$work/data"
    export XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy
    (cd "$work" && exec "$game") >"$work/game-$profile.log" 2>&1 &
    game_pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Surname Quiz" | head -n1) ||
        fail "no game window appeared"
    xdotool windowsize "$wid" "$win_w" "$win_h"
    xdotool windowmove "$wid" 0 0
    sleep 1.5
    click 0 Ok 1.2
    local suffix="${profile}_en"
    if [[ -n "$lang" ]]; then
        click 1 Options
        click 2 Language
        click 3 "$lang"
        click 2 MainMenu 0.8
        suffix="${profile}_$lang"
    fi
    click 1 Play
    click 4 Daily 1.0
    shot "daily_question_$suffix.png"
    # The first player typed on the keyboard, as the headless run of the same date spelled him.
    xdotool type --delay 120 "$surname"
    sleep 0.8
    shot "daily_solved_$suffix.png"
    click 6 NextQuestionButton 0.6
    for _ in 1 2 3 4; do click 5 Pass 0.5; done
    sleep 0.5
    shot "daily_results_$suffix.png"
    # Shared: the panel says the line was copied, under the button.
    click 7 Share 0.4
    shot "daily_shared_$suffix.png"
    # Escape is back everywhere; the lower buttons sit where fonts of another size put them.
    xdotool key Escape
    sleep 0.8
    click 1 Options
    click 2 Stats 0.6
    shot "stats_panel_$suffix.png"
    xdotool key Escape
    sleep 0.6
    click 1 Options
    click 2 Transfer 0.8
    shot "transfer_panel_$suffix.png"
    xdotool key Escape
    sleep 0.6
    click 1 Play
    click 4 Daily 1.0
    click 7 Archive 0.6
    shot "daily_archive_$suffix.png"
    click 10 "Archive$first_date" 1.0
    for _ in 1 2 3 4 5; do click 11 Pass 0.5; done
    sleep 0.5
    shot "daily_practice_$suffix.png"
    # The QR code on the screen scans back to a code of this game (its symbols, without the
    # groups' spaces).
    local scanned
    scanned=$(zbarimg -q --raw "$shots/transfer_panel_$suffix.png" 2>/dev/null) ||
        fail "the transfer panel's QR code does not scan ($suffix)"
    [[ "$scanned" =~ ^MW[0-9A-HJKMNP-TV-Z]{20,}$ ]] ||
        fail "the QR code holds no transfer code: $scanned"
    # A long code typed without its spaces wraps inside the field, which shows its last lines.
    click 9 ImportField 0.3
    xdotool type --delay 2 "$(printf 'MW1GT0007504001S8100S00040ZR9R2%.0s' {1..12})"
    sleep 0.8
    shot "transfer_typed_$suffix.png"
    grep -q "Corrupted daily data" "$work/game-$profile.log" && fail "the daily file did not read back"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended in the $profile run"
    kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""
    e2e_stop_xvfb
}

e2e_start_probe_answer

run_profile desktop 540 960 ""
run_profile desktop 540 960 ar
run_profile phone 540 1170 ""
run_profile phone 540 1170 ar

echo "PASS: daily, results, stats and transfer panels; screenshots in build/screenshots/"
