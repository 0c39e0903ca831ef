# Shared by the end-to-end scripts: a private Xvfb server, the game started on it and
# stopped within seconds, screenshots, and waits that poll instead of sleeping.
# Source it with `game`, `out` set; it sets DISPLAY and cleans up on exit.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

game_pid=
xvfb_pid=
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    true
}
trap cleanup EXIT

# start_xvfb [extra Xvfb arguments...]: a private server on a free display number.
start_xvfb() {
    exec 3< <(exec Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp "$@" 2>/dev/null)
    xvfb_pid=$!
    local display
    read -r -t 20 display <&3 || fail "Xvfb did not start"
    export DISPLAY=:$display
    export QT_QPA_PLATFORM=xcb
}

# poll <seconds> <command...>: runs the command every 0.05 s until it succeeds; fails
# when it has not succeeded within the time.
poll() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# shot <file>: a screenshot of the game window.
shot() {
    import -window "$window" "$1" 2>/dev/null
}

# Succeeds when two screenshots taken one after the other are the same picture.
window_still() {
    shot "$out/.still-a.png" && sleep 0.05 && shot "$out/.still-b.png" &&
        [ "$(compare -metric AE "$out/.still-a.png" "$out/.still-b.png" null: 2>&1)" = 0 ]
}

# wait_still: waits until the window stops changing (at most 10 s).
wait_still() {
    poll 10 window_still || fail "the window kept changing"
}

# start_game [arguments...]: starts the game, waits for its window and for the first
# picture to settle; sets window, WIDTH, HEIGHT, X, Y and menu_height.
start_game() {
    "$game" "$@" 2>"$out/stderr.txt" &
    game_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Varrowin$' | head -n 1) ||
        fail "the game window did not appear"
    wait_still
    eval "$(xdotool getwindowgeometry --shell "$window")"
    menu_height=$((HEIGHT - 356))
}

# wait_exit <what>: the game must end with exit code 0 within 5 s, else it is killed
# and the test fails.
wait_exit() {
    local code=0
    if ! poll 5 eval '! kill -0 "$game_pid" 2>/dev/null'; then
        kill -9 "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_pid=
        fail "$1: the program did not exit"
    fi
    wait "$game_pid" || code=$?
    game_pid=
    [ "$code" -eq 0 ] || fail "$1: exit code $code, expected 0"
}

# pixels <image>: the pixels as lines "x y #RRGGBB".
pixels() {
    convert "$1" -depth 8 txt:- |
        awk 'NR > 1 { split($1, at, /[,:]/); for (i = 2; i <= NF; i++) if ($i ~ /^#/) { print at[1], at[2], substr($i, 1, 7); break } }'
}

# Window-relative positions of the play area's and the sample view's top-left pixels.
area_x=8
area_y() { echo $((menu_height + 40)); }
sample_y() { echo $((menu_height + 200)); }

# click_cell <column> <row>: a left click in the middle of a play cell.
click_cell() {
    xdotool mousemove --window "$window" $((area_x + ($1 - 1) * 32 + 16)) \
        $(($(area_y) + ($2 - 1) * 32 + 16)) click 1
}

# cells_of <image> <x> <y> <picture pixels>: the 16 cells of the 128×128 board whose
# top-left pixel is (x, y) of the image, in reading order, each as the number of the
# tile of the picture (a file of `pixels`) whose inner 30×30 pixels, inside the bevel,
# it shows: 1..15, 16 for a black cell, 17 for the picture's own last cell (shown only
# with the whole picture), 0 for none of these.
cells_of() {
    pixels "$1" >"$out/.cells.txt"
    awk -v x0="$2" -v y0="$3" '
        FNR == 1 { file++ }
        file == 1 { picture[$1, $2] = $3; next }
        { shot[$1, $2] = $3 }
        function black(cx, cy,   x, y) {
            for (y = 0; y < 32; y++) for (x = 0; x < 32; x++)
                if (shot[cx + x, cy + y] != "#000000") return 0
            return 1
        }
        function shows(cx, cy, tile,   x, y, px, py) {
            px = (tile - 1) % 4 * 32; py = int((tile - 1) / 4) * 32
            for (y = 1; y < 31; y++) for (x = 1; x < 31; x++)
                if (shot[cx + x, cy + y] != picture[px + x, py + y]) return 0
            return 1
        }
        END {
            for (cell = 0; cell < 16; cell++) {
                cx = x0 + cell % 4 * 32; cy = y0 + int(cell / 4) * 32; v = 0
                if (black(cx, cy)) v = 16
                else for (tile = 1; tile <= 16; tile++) if (shows(cx, cy, tile)) { v = tile == 16 ? 17 : tile; break }
                printf "%s%d", (cell ? " " : ""), v
            }
            print ""
        }' "$4" "$out/.cells.txt"
}

# board_problems <image> <picture number> <whole>: what is wrong with the play area of
# the image (a screenshot of the game window): fifteen different tiles of the picture
# and one black cell, or with whole = 1 the whole picture, pixel for pixel; nothing
# when it is right. Needs $out/picture<number>.png and .txt.
board_problems() {
    local cells sorted
    cells=$(cells_of "$1" "$area_x" "$(area_y)" "$out/picture$2.txt")
    if [ "$3" = 1 ]; then
        convert "$1" -crop "128x128+$area_x+$(area_y)" +repage "$out/.area.png"
        [ "$(compare -metric AE "$out/.area.png" "$out/picture$2.png" null: 2>&1)" = 0 ] ||
            echo "the play area is not the whole picture: $cells"
        return
    fi
    sorted=$(tr ' ' '\n' <<<"$cells" | sort -n | tr '\n' ' ')
    [ "${sorted% }" = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16" ] ||
        echo "the play area does not hold each tile once and one black cell: $cells"
}

# sample_problems <image> <picture number>: what is wrong with the sample view of the
# image: the solved tiles and a black last cell.
sample_problems() {
    local cells
    cells=$(cells_of "$1" "$area_x" "$(sample_y)" "$out/picture$2.txt")
    [ "$cells" = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16" ] ||
        echo "the sample view does not show the solved tiles: $cells"
}
