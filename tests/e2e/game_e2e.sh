#!/usr/bin/env bash
# End-to-end: the real program on a private Xvfb server, driven with xdotool and
# checked from screenshots.
#   game_e2e.sh <varrowin> <xclose> <resource dir> <output dir>
# Leaves window.png (the start-up window) in the output dir for a person to look at.
set -euo pipefail
game=$1
xclose=$2
resources=$3
out=$4
mkdir -p "$out"

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
start_xvfb

picture=$out/picture1.png
convert "$resources/pictures/picture1.bmp" "$picture"

# --- Start-up: geometry, the board and the sample view, then the close box.
start_game
[ "$WIDTH" -eq 144 ] || fail "window width $WIDTH, expected 144"
[ "$menu_height" -gt 10 ] && [ "$menu_height" -lt 60 ] || fail "menu bar height $menu_height"
shot=$out/window.png
import -window "$window" "$shot"

pixels "$picture" >"$out/picture1.txt"
# The play area holds fifteen different tiles of picture 1 (their inner pixels, inside
# the bevel) and one black cell, or the whole picture when the deal came out solved;
# the sample view holds the solved tiles with a black last cell.
problems=$(board_problems "$shot" 1 0)
if [ -n "$problems" ] && [ -z "$(board_problems "$shot" 1 1)" ]; then
    problems=  # a deal that came out solved shows the whole picture
fi
problems+=$(sample_problems "$shot" 1)
[ -z "$problems" ] || fail "$problems"

"$xclose" "$window"
wait_exit "close box"

# --- The Exit item on the menu bar ends the program too.
start_game
xdotool mousemove --window "$window" 14 $((menu_height / 2)) click 1
wait_exit "Exit"

# --- Without any display the program says so in one line and fails cleanly.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$game" >"$out/nodisplay.out" 2>"$out/nodisplay.err"
code=$?
set -e
[ "$code" -eq 1 ] || fail "without a display: exit code $code, expected 1"
[ "$(wc -l <"$out/nodisplay.err")" -eq 1 ] || fail "without a display: stderr was: $(cat "$out/nodisplay.err")"

echo "end-to-end checks passed; screenshot in $shot"
