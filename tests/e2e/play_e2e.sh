#!/usr/bin/env bash
# End-to-end play: on a private Xvfb server, a tile slid with the mouse and one with an
# arrow key are seen moving into the empty cell, with frames in between, and a press on
# a tile diagonal to the empty cell moves nothing; Exit then ends the program with 0,
# and so does the close box pressed while a tile slides.
#   play_e2e.sh <varrowin> <framewatch> <xclose> <resource dir> <output dir>
# Leaves slide.png (the frames of the mouse slide, side by side) in the output dir.
set -euo pipefail
game=$1
framewatch=$2
xclose=$3
resources=$4
out=$5
rm -rf "$out"
mkdir -p "$out"

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
start_xvfb

convert "$resources/pictures/picture1.bmp" "$out/picture1.png"
pixels "$out/picture1.png" >"$out/picture1.txt"

# The play area now, as a board.
area_board() {
    shot "$out/window.png"
    cells_of "$out/window.png" "$area_x" "$(area_y)" "$out/picture1.txt"
}

# cell <board> <column> <row>: the value in that cell.
cell() {
    local -a b=($1)
    echo "${b[$(( ($3 - 1) * 4 + $2 - 1 ))]}"
}

# blank_of <board>: "column row" of the empty cell.
blank_of() {
    local -a b=($1)
    for i in "${!b[@]}"; do
        [ "${b[$i]}" -eq 16 ] && { echo "$((i % 4 + 1)) $((i / 4 + 1))"; return; }
    done
    fail "no empty cell on the board: $1"
}

# A tile next to the empty cell, and the way it slides: "column row key".
beside_blank() {
    if [ "$1" -gt 1 ]; then echo "$(($1 - 1)) $2 Right"
    else echo "$(($1 + 1)) $2 Left"; fi
}

# expect_moved <before> <after> <from column> <from row> <blank column> <blank row>
expect_moved() {
    local tile
    tile=$(cell "$1" "$3" "$4")
    [ "$(cell "$2" "$5" "$6")" = "$tile" ] || fail "tile $tile did not arrive at $5,$6: $2"
    [ "$(cell "$2" "$3" "$4")" = 16 ] || fail "$3,$4 is not empty after the slide: $2"
}

# watch <what> <framewatch options...>: makes the input and records the play area's frames.
watch() {
    local what=$1
    shift
    rm -rf "$out/$what"
    mkdir -p "$out/$what"
    frames=$("$framewatch" "$window" "$area_x" "$(area_y)" 128 128 "$out/$what" --quiet 400 "$@")
    distinct=$(find "$out/$what" -name 'frame-*.ppm' | wc -l)
}

start_game
before=$(area_board)
read -r bc br <<<"$(blank_of "$before")"
case " $before " in *" 0 "*) fail "a play cell shows no tile of picture 1: $before" ;; esac

# --- A mouse press on the tile beside the empty cell slides it in, smoothly.
read -r tc tr key <<<"$(beside_blank "$bc" "$br")"
watch mouse --press $((area_x + (tc - 1) * 32 + 16)) $(($(area_y) + (tr - 1) * 32 + 16))
wait_still
after=$(area_board)
expect_moved "$before" "$after" "$tc" "$tr" "$bc" "$br"
# Every frame reaches the server; a screenshot taken after each one catches several of
# them in between, how many depends on how busy the machine is.
[ "$frames" -ge 33 ] || fail "the mouse slide showed $frames frames, expected 33"
[ "$distinct" -ge 4 ] || fail "only $distinct different frames of the mouse slide were seen"
convert "$out"/mouse/frame-*.ppm +append "$out/slide.png"

# --- An arrow key slides the next tile into the cell the first one left.
before=$after
read -r bc br <<<"$(blank_of "$before")"
read -r tc tr key <<<"$(beside_blank "$bc" "$br")"
watch key --key "$key"
wait_still
after=$(area_board)
expect_moved "$before" "$after" "$tc" "$tr" "$bc" "$br"
[ "$frames" -ge 33 ] || fail "the key slide showed $frames frames, expected 33"
[ "$distinct" -ge 4 ] || fail "only $distinct different frames of the key slide were seen"

# --- A press on a tile diagonal to the empty cell moves nothing.
before=$after
read -r bc br <<<"$(blank_of "$before")"
dc=$((bc > 1 ? bc - 1 : bc + 1))
dr=$((br > 1 ? br - 1 : br + 1))
click_cell "$dc" "$dr"
sleep 0.3
wait_still
after=$(area_board)
[ "$after" = "$before" ] || fail "a press on the diagonal cell $dc,$dr changed the board: $before -> $after"

# --- Exit on the menu bar ends the program with 0.
xdotool mousemove --window "$window" 14 $((menu_height / 2)) click 1
wait_exit "Exit"

# --- The close box pressed while a tile slides ends the program with 0 once the slide
# is over.
start_game
read -r bc br <<<"$(blank_of "$(area_board)")"
read -r tc tr key <<<"$(beside_blank "$bc" "$br")"
mkdir -p "$out/close"
"$framewatch" "$window" "$area_x" "$(area_y)" 128 128 "$out/close" --key "$key" --frames 5 \
    --no-pixels >/dev/null
"$xclose" "$window"
wait_exit "the close box during a slide"
echo "end-to-end play checks passed; the slide's frames are in $out/slide.png"
