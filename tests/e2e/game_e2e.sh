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

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

exec 3< <(exec Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&3 || fail "Xvfb did not start"
export DISPLAY=:$display
export QT_QPA_PLATFORM=xcb
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

start_game() {
    "$game" 2>"$out/stderr.txt" &
    game_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Varrowin$' | head -n 1) ||
        fail "the game window did not appear"
    sleep 0.5  # let the first paint reach the screen
    eval "$(xdotool getwindowgeometry --shell "$window")"
    menu_height=$((HEIGHT - 356))
}

wait_exit() {
    local code=0
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$game_pid" || code=$?
    game_pid=
    [ "$code" -eq 0 ] || fail "$1: exit code $code, expected 0"
}

# Whether the 32×32 cell at (x, y) of an image is black in every pixel.
cell_is_black() {
    [ "$(convert "$1" -crop "32x32+$2+$3" +repage -format '%[fx:maxima]' info:)" = 0 ]
}

# The number of pixels that differ between the inner 30×30 pixels of two cells.
inner_difference() {
    compare -metric AE \
        <(convert "$1" -crop "30x30+$(($2 + 1))+$(($3 + 1))" +repage png:-) \
        <(convert "$4" -crop "30x30+$(($5 + 1))+$(($6 + 1))" +repage png:-) null: 2>&1 || true
}

picture=$out/picture1.png
convert "$resources/pictures/picture1.bmp" "$picture"

# --- Start-up: geometry, the board and the sample view, then the close box.
start_game
[ "$WIDTH" -eq 144 ] || fail "window width $WIDTH, expected 144"
[ "$menu_height" -gt 10 ] && [ "$menu_height" -lt 60 ] || fail "menu bar height $menu_height"
shot=$out/window.png
import -window "$window" "$shot"

area_top=$((menu_height + 40))
sample_top=$((menu_height + 200))
black=0
declare -A seen=()
for row in 0 1 2 3; do
    for column in 0 1 2 3; do
        x=$((8 + column * 32))
        if cell_is_black "$shot" "$x" $((area_top + row * 32)); then
            black=$((black + 1))
            continue
        fi
        # Every other play cell shows one of the fifteen tiles of picture 1.
        match=
        for tile in $(seq 0 14); do
            difference=$(inner_difference "$shot" "$x" $((area_top + row * 32)) \
                "$picture" $((tile % 4 * 32)) $((tile / 4 * 32)))
            if [ "$difference" = 0 ]; then
                match=$tile
                break
            fi
        done
        [ -n "$match" ] || fail "play cell $((column + 1)),$((row + 1)) shows no tile"
        [ -z "${seen[$match]:-}" ] || fail "tile $((match + 1)) shown twice"
        seen[$match]=1
    done
done
# One empty cell, unless the deal came out solved and the whole picture is shown.
[ "$black" -eq 1 ] || [ "$black" -eq 0 ] || fail "$black black play cells"

# The sample view shows the solved picture at full size with a black last cell.
for tile in $(seq 0 14); do
    x=$((tile % 4 * 32))
    y=$((tile / 4 * 32))
    difference=$(inner_difference "$shot" $((8 + x)) $((sample_top + y)) "$picture" "$x" "$y")
    [ "$difference" = 0 ] || fail "sample cell $((tile + 1)) differs in $difference pixels"
done
cell_is_black "$shot" $((8 + 96)) $((sample_top + 96)) || fail "sample blank cell not black"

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
