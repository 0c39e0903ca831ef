#!/usr/bin/env bash
# Renders the README's and the metadata's pictures from the real program, at twice the
# size, on a private Xvfb server with a light desktop and a window manager:
#   docs/screenshot.png        the game window with its Settings drop-down open (with
#                              its marks), beside the About window
#   docs/pictures-preview.png  the sample view of each of the five pictures, in turn
# The game is driven as a person would: a click on the menu bar, then the keyboard.
# Where things are in the window (the menu bar's items, the sample view) comes from the
# end-to-end harness's layout tool, which reads the game's design and a screenshot.
#   scripts/screenshots.sh [build folder]     default: build-docs (built if needed)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-docs}
"$top/scripts/deps.sh" docs
layout_tool=$build/tests/e2e/e2e_layout
if [ ! -x "$build/varrowin" ] || [ ! -x "$layout_tool" ] || [ $# -eq 0 ]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release \
          -DVARROWIN_TESTS=ON -DVARROWIN_BENCH=OFF >/dev/null
    cmake --build "$build" --parallel "$(nproc)" --target varrowin e2e_layout >/dev/null
fi
work=$(mktemp -d)
scale=2
desktop='#dce3ea'
gap=$((12 * scale))

fail() {
    echo "screenshots: $*" >&2
    exit 1
}
game_pid='' wm_pid='' xvfb_pid=''
cleanup() {
    for pid in $game_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# poll <seconds> <command...>: until the command succeeds, every 0.05 s.
poll() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# --- A private X server with a light desktop and a window manager that frames windows
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&3 || fail "Xvfb did not start"
export DISPLAY=:$display
openbox >/dev/null 2>&1 &
wm_pid=$!
poll 10 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    fail "openbox did not start"
xsetroot -solid "$desktop"

# --- The game, at twice the size
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$build/varrowin" 2>"$work/stderr.txt" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Varrowin$' | head -n 1) ||
    fail "the game window did not appear"

# still <window>: two screenshots of the window a moment apart are the same.
still() {
    import -window "$1" "$work/a.png" 2>/dev/null && sleep 0.1 &&
        import -window "$1" "$work/b.png" 2>/dev/null &&
        cmp -s <(convert "$work/a.png" rgb:-) <(convert "$work/b.png" rgb:-)
}
# frame <window>: the window with its frame (if any), as "width height x y" on the screen.
frame() {
    local x y w h left right top bottom
    read -r x y w h < <(xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /Width/ { w = $2 } /Height/ { h = $2 } END { print x, y, w, h }')
    # A drop-down has no frame, and so no extents.
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS |
        sed -n 's/.*= *//p' | tr -d , | grep . || echo 0 0 0 0)
    echo "$((w + left + right)) $((h + top + bottom)) $((x - left)) $((y - top))"
}
# windows <count>: the game shows that many windows (its own, drop-downs, the About
# window).
windows() { [ "$(xdotool search --onlyvisible --class varrowin | wc -l)" -eq "$1" ]; }
# A screenshot of the whole screen.
screen() { import -window root "$1" 2>/dev/null; }

xdotool windowmove --sync "$window" $((40 * scale)) $((40 * scale))
poll 10 still "$window" || fail "the game window kept changing"
import -window "$window" "$work/window.png" 2>/dev/null
# menu_items (the middles of Exit and Settings), menu_y, sample
layout=$("$layout_tool" "$top/resources/designs/Unit1.dfm" "$work/window.png" "$scale") ||
    fail "the layout tool could not read the window"
eval "$layout"
[ "${#menu_items[@]}" -eq 2 ] || fail "the menu bar shows ${#menu_items[@]} items, not Exit and Settings"

# settings_down <presses>: opens the Settings drop-down with a click on its title and
# walks down its items with the arrow key (Smooth, Rapid, Key, the five pictures,
# About...).
settings_down() {
    xdotool mousemove --window "$window" "${menu_items[1]}" "$menu_y" click 1
    poll 5 windows 2 ||
        fail "the Settings drop-down did not open"
    sleep 0.3
    local i
    for ((i = 0; i < $1; i++)); do xdotool key Down; done
}
popup() { xdotool search --onlyvisible --class varrowin | grep -vx "$window" | tail -n 1; }

# --- The preview: each picture's sample view, solved, side by side
for n in 1 2 3 4 5; do
    settings_down $((3 + n))
    xdotool key Return
    poll 5 windows 1 ||
        fail "the drop-down stayed open"
    poll 10 still "$window" || fail "picture $n: the window kept changing"
    import -window "$window" "$work/window.png" 2>/dev/null
    convert "$work/window.png" -crop "$sample" +repage "$work/sample$n.png"
done
face=$(convert "$work/window.png" -format '%[pixel:p{2,2}]' info:)
convert -background "$face" "$work"/sample{1,2,3,4,5}.png -splice "${gap}x0" +append \
    -gravity east -splice "${gap}x0" -gravity north -splice "0x$gap" -gravity south -splice "0x$gap" \
    -strip -define png:exclude-chunks=date,time "$work/pictures-preview.png"

# Back to the first picture, as the game starts.
settings_down 4
xdotool key Return
poll 10 still "$window" || fail "the window kept changing"

# --- The Settings drop-down, with its marks, and where it lies on the screen
settings_down 0
menu=$(popup)
poll 5 still "$menu" || fail "the drop-down kept changing"
xdotool mousemove 0 0
sleep 0.3
screen "$work/settings.png"
read -r mw mh mx my < <(frame "$menu")
xdotool key Escape
poll 5 windows 1 ||
    fail "the drop-down stayed open"

# --- The About window, placed right of the game window and its drop-down
settings_down 9
xdotool key Return
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Varrowin$' | head -n 1) ||
    fail "the About window did not appear"
read -r gw gh gx gy < <(frame "$window")
right=$((gx + gw > mx + mw ? gx + gw : mx + mw))
xdotool windowmove --sync "$about" $((right + 2 * gap)) $((gy + 30 * scale))
poll 10 still "$about" || fail "the About window kept changing"
sleep 0.3
read -r aw ah ax ay < <(frame "$about")

screen "$work/about.png"
xdotool key Return
poll 5 windows 1 || fail "the About window did not close"

# --- One picture: the screen with the drop-down, the About window laid over it (it was
# on empty desktop there), cut to what they cover
convert "$work/about.png" -crop "${aw}x$ah+$ax+$ay" +repage "$work/about-window.png"
left=$((gx < mx ? gx : mx))
topmost=$((gy < ay ? gy : ay))
bottom=$((gy + gh > my + mh ? gy + gh : my + mh))
bottom=$((bottom > ay + ah ? bottom : ay + ah))
convert "$work/settings.png" "$work/about-window.png" -geometry "+$ax+$ay" -composite \
    -crop "$((ax + aw + gap - left + gap))x$((bottom + gap - topmost + gap))+$((left - gap))+$((topmost - gap))" \
    +repage -strip -define png:exclude-chunks=date,time "$work/screenshot.png"

xdotool mousemove --window "$window" "${menu_items[0]}" "$menu_y" click 1
gone() { ! kill -0 "$game_pid" 2>/dev/null; }
poll 5 gone || fail "the game did not exit"
wait "$game_pid" || fail "the game ended with exit code $?"
game_pid=''


mkdir -p "$top/docs"
cp "$work/screenshot.png" "$work/pictures-preview.png" "$top/docs/"
for file in screenshot pictures-preview; do
    echo "wrote docs/$file.png ($(identify -format '%wx%h' "$top/docs/$file.png"))"
done
