#!/usr/bin/env bash
# First run of the real SDL build in a private X server: the first-run panel, a real
# mouse click on its Ok button, the save file it creates, the next screen, and a later
# start. Screenshots go to build/screenshots/.
# Usage: bash tests/e2e/test_first_run.sh <path to surname-quiz>
set -euo pipefail

game=${1:?usage: test_first_run.sh <path to surname-quiz>}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
shots="$repo/build/screenshots"
mkdir -p "$shots"
case "$game" in /*) ;; *) game="$PWD/$game" ;; esac
[[ -x "$game" ]] || { echo "FAIL: no game program at $game"; exit 1; }
source "$repo/tests/e2e/lib.sh"
e2e_require Xvfb xdotool import convert python3

# A private X server on a free display, 540 x 960 like the game's window.
e2e_start_xvfb 540x960
e2e_start_probe_answer

export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME"
export SDL_AUDIODRIVER=dummy

start_game() {  # $1: log name
    (cd "$work" && exec "$game") >"$work/$1.log" 2>&1 &
    game_pid=$!
    timeout 20 xdotool search --sync --onlyvisible --name "Surname Quiz" >/dev/null ||
        fail "no game window appeared"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended at start"
}

stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
}

shot() { e2e_shot "$1"; }

# The Ok button's face colour, from its style class in the layout and the theme.
ok_colour=$(python3 - "$repo" <<'EOF'
import json, sys
root = sys.argv[1]
theme = json.load(open(f"{root}/assets/layouts/theme.json"))["styles"]
def find(node):
    if node.get("name") == "Ok":
        return node
    for kid in node.get("children", []):
        hit = find(kid)
        if hit:
            return hit
layout = json.load(open(f"{root}/assets/layouts/Splash.json"))
ok = find(layout["root"])
style = dict(theme.get(ok.get("class", ""), {}))
style.update(ok.get("style", {}))
print(style["bg"][:7])
EOF
) || fail "cannot read the Ok button's colour from the layout"

# 1. First start: no save file, the first-run panel waits for Ok.
start_game game1
sleep 1.5
[[ ! -e "$XDG_DATA_HOME/surname-quiz/game-data.json" ]] || fail "a save file exists before Ok was pressed"
shot splash_first_run.png

# Where the renderer drew Ok: the box of its face colour on the screen.
box=$(convert "$shots/splash_first_run.png" -fuzz 2% -fill black +opaque "$ok_colour" \
    -fill white -opaque "$ok_colour" -format %@ info:)
[[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no Ok button on the first-run panel ($box)"
w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
((w > 100 && h > 30 && w < 540 && h < 200)) || fail "the Ok button has an odd size: $box"
xdotool mousemove $((x + w / 2)) $((y + h / 2))
sleep 0.2
xdotool click 1

for _ in $(seq 50); do [[ -s "$XDG_DATA_HOME/surname-quiz/game-data.json" ]] && break; sleep 0.1; done
[[ -s "$XDG_DATA_HOME/surname-quiz/game-data.json" ]] || fail "pressing Ok wrote no save file"
grep -q "No saved data! - create db" "$work/game1.log" || fail "the first start did not note the new save"
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after Ok"
shot main_menu.png
cmp -s "$shots/splash_first_run.png" "$shots/main_menu.png" && fail "the screen did not change after Ok"
stop_game

# 2. A later start reads the save and shows the splash without the panel.
start_game game2
sleep 0.6
shot splash.png
grep -q "save data esistente" "$work/game2.log" || fail "the later start did not read the save"
sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "the game ended on the later start"
stop_game

# 3. A data folder that cannot be made (a file stands where a folder must be): the game
# plays on, and after Ok says on screen that progress cannot be saved.
printf 'not a folder' >"$work/blocked"
XDG_DATA_HOME="$work/blocked/share" start_game game3
sleep 1.5
shot splash_unsaved.png
xdotool mousemove $((x + w / 2)) $((y + h / 2))
sleep 0.2
xdotool click 1
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended when its folder could not be made"
grep -q "Cannot save progress: make the folder" "$work/game3.log" || fail "no line naming the cause"
shot save_notice.png
cmp -s "$shots/splash_unsaved.png" "$shots/save_notice.png" && fail "the screen did not change after Ok"
stop_game

# 4. No display at all: a clear error and an exit, not an unseen game probing the network.
rc=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game") >"$work/game4.log" 2>&1 || rc=$?
((rc != 0)) || fail "the game ran without a display"
((rc != 124)) || fail "the game ran on without a display until it was stopped"
grep -q "no display to show the game on" "$work/game4.log" || fail "no clear error without a display"

echo "PASS: first run, later start, unsaved start and no display; screenshots in build/screenshots/"
