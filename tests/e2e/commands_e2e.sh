#!/usr/bin/env bash
# End-to-end: the commands as a person uses them, on a private Xvfb server without a
# window manager: the Settings marks, Rapid, Reverse and a picture, the About window
# closed with OK, the solve button reached with Tab and pressed with Space, the
# sample's double-click, RESET and Exit.
#   commands_e2e.sh <varrowin> <xclose> <resource dir> <output dir>
# Leaves the drop-downs (settings-*.png, key-*.png), about.png (the screen with the
# About window) and the game window at each step (start.png ... reset.png) in the
# output dir for a person to look at.
set -euo pipefail
game=$1 # used by lib.sh
xclose=$2
resources=$3
out=$4
mkdir -p "$out"

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
start_xvfb

for n in 1 5; do
    convert "$resources/pictures/picture$n.bmp" "$out/picture$n.png"
    pixels "$out/picture$n.png" >"$out/picture$n.txt"
done

# --- Menus. A drop-down is a window of its own, shown beside the game window.

# The visible drop-down windows of the game, newest last: its windows but the game
# window and the About window.
popups() {
    local about
    about=$(xdotool search --onlyvisible --name '^About Varrowin$' 2>/dev/null || true)
    xdotool search --onlyvisible --class varrowin 2>/dev/null |
        grep -vx -e "$window" ${about:+-e "$about"} || true
}

popups_open() { [ "$(popups | wc -l)" -eq "$1" ]; }

# wait_popups <count>: waits until that many drop-downs are open; sets popup to the
# newest.
wait_popups() {
    poll 5 popups_open "$1" || fail "expected $1 open drop-downs"
    popup=$(popups | tail -n 1)
}

# The menu bar items' centres, in window coordinates.
exit_x=14
settings_x=60
bar_y() { echo $((menu_height / 2)); }

open_settings() {
    xdotool mousemove --window "$window" "$settings_x" "$(bar_y)" click 1
    wait_popups 1
    settings=$popup
}

# item_rows <shot>: one line "top bottom marked" per item of a drop-down, top to
# bottom. An item is a band of rows with dark text right of the check column; it is
# marked when the check column beside it holds dark pixels.
item_rows() {
    convert "$1" -colorspace Gray -depth 8 txt:- | awk '
        NR == 1 { split($0, size, /[ ,:]+/); width = size[5]; next }
        {
            split($1, at, /[,:]/); x = at[1] + 0; y = at[2] + 0
            value = $2; gsub(/[()]/, "", value); split(value, v, ",")
            if (v[1] + 0 >= 110) next
            if (x < 24) check[y] = 1
            else if (x < width - 16) text[y] = 1
            if (y > last) last = y
        }
        END {
            n = 0
            for (y = 0; y <= last + 1; y++) {
                if (y in text) { if (!open) { n++; top[n] = y; open = 1 } bottom[n] = y; gap = 0 }
                else if (open && ++gap > 3) open = 0
            }
            for (i = 1; i <= n; i++) {
                marked = 0
                for (y = top[i] - 3; y <= bottom[i] + 3; y++) if (y in check) marked = 1
                print top[i], bottom[i], marked
            }
        }'
}

settings_items=(Smooth Rapid Key Tesu "Tesu & Obren" Tesu "Salvi & Gondrel" "Simple Pattern!!" "About...")
key_items=(Normal Reverse)

# marks <shot> <item names...>: the names of the marked items, comma-separated; fails
# unless the drop-down shows exactly that many items.
marks() {
    local shot=$1
    shift
    local names=("$@") rows i=0 result=
    mapfile -t rows < <(item_rows "$shot")
    [ "${#rows[@]}" -eq "${#names[@]}" ] ||
        fail "$shot: ${#rows[@]} items, expected ${#names[@]}"
    for row in "${rows[@]}"; do
        [ "${row##* }" = 1 ] && result+="${result:+,}${names[i]}"
        i=$((i + 1))
    done
    echo "$result"
}

# shoot_menu <drop-down> <file> <item count>: a screenshot of the drop-down once it
# shows all its items.
menu_shows() {
    import -window "$1" "$2" 2>/dev/null && [ "$(item_rows "$2" | wc -l)" -eq "$3" ]
}

shoot_menu() {
    poll 5 menu_shows "$@" || fail "$2: the drop-down does not show its $3 items"
}

# item_y <shot> <item index>: the middle row of that item of a drop-down.
item_y() {
    local rows top bottom
    mapfile -t rows < <(item_rows "$1")
    read -r top bottom _ <<<"${rows[$2]}"
    echo $(((top + bottom) / 2))
}

# choose <drop-down> <shot> <item index>: a click on that item; the menus close.
choose() {
    xdotool mousemove --window "$1" 60 "$(item_y "$2" "$3")" click 1
    poll 5 popups_open 0 || fail "choosing item $3 left the menu open"
}

# expect_settings_marks <name> <marks>: opens Settings, checks its marks and leaves
# it open; its screenshot is settings-<name>.png.
expect_settings_marks() {
    open_settings
    shoot_menu "$settings" "$out/settings-$1.png" "${#settings_items[@]}"
    local got
    got=$(marks "$out/settings-$1.png" "${settings_items[@]}")
    [ "$got" = "$2" ] || fail "Settings ($1): marks on $got, expected $2"
}

# expect_key_marks <name> <marks> [click]: with Settings open, hovers over "Key" (or
# clicks it) and checks the submenu's marks; its screenshot is key-<name>.png, and
# popup is the submenu.
expect_key_marks() {
    xdotool mousemove --window "$settings" 60 "$(item_y "$out/settings-$1.png" 2)"
    [ "${3:-}" = click ] && xdotool click 1
    wait_popups 2
    shoot_menu "$popup" "$out/key-$1.png" "${#key_items[@]}"
    local got
    got=$(marks "$out/key-$1.png" "${key_items[@]}")
    [ "$got" = "$2" ] || fail "Key ($1): marks on $got, expected $2"
}

# close_menus: Escape closes the open drop-downs one by one.
close_menus() {
    local n
    for n in $(popups); do
        xdotool key Escape
    done
    poll 5 popups_open 0 || fail "the menus did not close"
}

# --- The game window's views and status line.

# expect_board <shot> <picture number> <whole>: the play area holds fifteen different
# tiles of the picture and one black cell, or with whole = 1 the whole picture; the
# sample view holds the solved tiles and a black last cell.
expect_board() {
    local problems
    problems=$(board_problems "$1" "$2" "$3")
    problems+=$(sample_problems "$1" "$2")
    [ -z "$problems" ] || fail "$1: $problems"
}

# status_text <shot>: a fingerprint of the status line's text (empty for no text).
status_text() {
    convert "$1" -crop 144x24+0+$((menu_height + 332)) +repage -colorspace Gray \
        -threshold 45% -negate -trim info:- 2>/dev/null | awk '{ print $3, $4 }' |
        grep -v '^1x1 ' || true
}

# --- Start, and the first opening of Settings: Smooth, Normal and the first picture.
start_game
shot "$out/start.png"
[ -z "$(status_text "$out/start.png")" ] || fail "the status line is not empty at start"
expect_board "$out/start.png" 1 0

expect_settings_marks first "Smooth,Tesu"
expect_key_marks first "Normal"
close_menus

# --- Rapid, Reverse and the fifth picture; the marks follow at the next opening.
expect_settings_marks before-rapid "Smooth,Tesu"
choose "$settings" "$out/settings-before-rapid.png" 1 # Rapid
expect_settings_marks rapid "Rapid,Tesu"
expect_key_marks rapid "Normal"
close_menus

shot "$out/before-picture.png"
expect_settings_marks before-picture "Rapid,Tesu"
choose "$settings" "$out/settings-before-picture.png" 7 # Simple Pattern!!
wait_still
shot "$out/picture-chosen.png"
expect_board "$out/picture-chosen.png" 5 0
[ "$(compare -metric AE "$out/before-picture.png" "$out/picture-chosen.png" null: 2>&1)" != 0 ] ||
    fail "choosing a picture did not change the screen"

expect_settings_marks picture "Rapid,Simple Pattern!!"
expect_key_marks picture "Normal"
choose "$popup" "$out/key-picture.png" 1 # Reverse
expect_settings_marks reverse "Rapid,Simple Pattern!!"
expect_key_marks reverse "Reverse" click
close_menus

# --- The sample's double-click: a message in the status line.
xdotool mousemove --window "$window" 60 $(($(sample_y) + 60)) click --repeat 2 --delay 80 1
poll 5 eval '[ -n "$(shot "$out/dont-touch.png" && status_text "$out/dont-touch.png")" ]' ||
    fail "the double-click showed no message"
dont_touch=$(status_text "$out/dont-touch.png")
expect_board "$out/dont-touch.png" 5 0

# --- About..., closed with OK: the game window is unchanged and has the keyboard.
# open_about: chooses "About..." and waits for the window; sets about.
open_about() {
    expect_settings_marks "$1" "Rapid,Simple Pattern!!"
    choose "$settings" "$out/settings-$1.png" 8 # About...
    about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Varrowin$' | head -n 1) ||
        fail "the About window did not appear"
    window=$about wait_still
    eval "$(xdotool getwindowgeometry --shell "$about" | sed 's/^/ABOUT_/')"
    [ "$ABOUT_WIDTH" -eq 326 ] && [ "$ABOUT_HEIGHT" -eq 192 ] ||
        fail "the About window is ${ABOUT_WIDTH}x$ABOUT_HEIGHT, expected 326x192"
    # Centred on the 800x600 screen, each time.
    [ $((ABOUT_X + ABOUT_WIDTH / 2)) -ge 399 ] && [ $((ABOUT_X + ABOUT_WIDTH / 2)) -le 401 ] &&
        [ $((ABOUT_Y + ABOUT_HEIGHT / 2)) -ge 299 ] && [ $((ABOUT_Y + ABOUT_HEIGHT / 2)) -le 301 ] ||
        fail "the About window is not centred: at $ABOUT_X,$ABOUT_Y"
}

about_closed() { ! xdotool search --onlyvisible --name '^About Varrowin$' >/dev/null; }

before=$out/before-about.png
shot "$before"
open_about before-about
import -window root "$out/about.png"
# While it is open, a click on RESET, an arrow key and the game window's close box
# reach nothing: the game window is the same afterwards (it lies partly under the
# About window meanwhile).
xdotool mousemove --window "$window" 70 $((menu_height + 20)) click 1
xdotool key Up
"$xclose" "$window"
# OK, at the button's centre.
xdotool mousemove --window "$about" $((240 + 37)) $((8 + 12)) click 1
poll 5 about_closed || fail "OK did not close the About window"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended while the About window was open"
shot "$out/after-about.png"
[ "$(compare -metric AE "$before" "$out/after-about.png" null: 2>&1)" = 0 ] ||
    fail "the game window changed while the About window was open"

# --- The solve button from the keyboard, before any click on the game window: Tab
# from the log reaches it, Space presses it. The pointer is off the window, so the
# keys reach the game only through the keyboard focus that the About window gave back.
xdotool mousemove 790 590
xdotool key Tab
xdotool key space
wait_still
shot "$out/solved.png"
expect_board "$out/solved.png" 5 1
done_text=$(status_text "$out/solved.png")
[ -n "$done_text" ] && [ "$done_text" != "$dont_touch" ] ||
    fail "the status line did not change from the double-click's message ($dont_touch) after solving ($done_text)"

# --- RESET: a new deal of the same picture, the status line empty.
xdotool mousemove --window "$window" 70 $((menu_height + 20)) click 1
wait_still
shot "$out/reset.png"
expect_board "$out/reset.png" 5 0
[ -z "$(status_text "$out/reset.png")" ] || fail "RESET left text in the status line"

# --- About... again, closed with its close box: the solve button has the focus
# again, so Space solves at once.
open_about again-about
"$xclose" "$about"
poll 5 about_closed || fail "the close box did not close the About window"
xdotool mousemove 790 590
xdotool key space
wait_still
shot "$out/solved-again.png"
expect_board "$out/solved-again.png" 5 1

# --- Exit.
xdotool mousemove --window "$window" "$exit_x" "$(bar_y)" click 1
wait_exit "Exit"

echo "command checks passed; screenshots in $out"
