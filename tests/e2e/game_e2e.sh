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

pixels "$shot" >"$out/window.txt"
pixels "$picture" >"$out/picture1.txt"
# The play area holds fifteen different tiles of picture 1 (their inner 30×30 pixels,
# inside the bevel) and one black cell, or the whole picture when the deal came out
# solved; the sample view holds the solved tiles with a black last cell.
problems=$(awk -v area_top=$((menu_height + 40)) -v sample_top=$((menu_height + 200)) '
    FNR == 1 { file++ }
    file == 1 { shot[$1, $2] = $3; next }
    { picture[$1, $2] = $3 }
    function cell_black(x0, y0,   x, y) {
        for (y = 0; y < 32; y++) for (x = 0; x < 32; x++)
            if (shot[x0 + x, y0 + y] != "#000000") return 0
        return 1
    }
    function inner_equal(x0, y0, tile,   x, y, px, py) {
        px = tile % 4 * 32; py = int(tile / 4) * 32
        for (y = 1; y < 31; y++) for (x = 1; x < 31; x++)
            if (shot[x0 + x, y0 + y] != picture[px + x, py + y]) return 0
        return 1
    }
    END {
        black = 0
        for (cell = 0; cell < 16; cell++) {
            x0 = 8 + cell % 4 * 32; y0 = area_top + int(cell / 4) * 32
            if (cell_black(x0, y0)) { black++; continue }
            match_tile = -1
            for (tile = 0; tile < 16; tile++) if (inner_equal(x0, y0, tile)) { match_tile = tile; break }
            if (match_tile < 0) print "play cell " cell + 1 " shows no tile of picture 1"
            else if (match_tile in seen) print "tile " match_tile + 1 " shown twice"
            seen[match_tile] = 1
        }
        if (black > 1) print black " black play cells"
        for (tile = 0; tile < 15; tile++)
            if (!inner_equal(8 + tile % 4 * 32, sample_top + int(tile / 4) * 32, tile))
                print "sample cell " tile + 1 " does not show its tile"
        if (!cell_black(8 + 96, sample_top + 96)) print "the sample view'"'"'s last cell is not black"
    }' "$out/window.txt" "$out/picture1.txt")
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
