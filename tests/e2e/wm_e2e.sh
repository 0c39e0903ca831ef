#!/usr/bin/env bash
# End-to-end under a light window manager (openbox on a private Xvfb server): the
# window can be moved, minimised and closed but not resized, maximised or made full
# screen; its frame is centred on the screen; its icon name is the application's title
# while the caption reads Varrowin; the close request of a task bar ends it with 0.
#   wm_e2e.sh <varrowin> <xwmrequest> <output dir>
# Leaves desktop.png (the screen with the framed window) in the output dir.
set -euo pipefail
game=$1
xwmrequest=$2
out=$3
mkdir -p "$out"

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
start_xvfb

wm_pid=
stop_wm() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    cleanup
}
trap stop_wm EXIT
openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$out/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
poll 20 wm_ready || fail "openbox did not start"

# prop <name>: the value of a property of the game window, as xprop prints it.
prop() { xprop -id "$window" "$1" | sed 's/^[^=]*= //'; }

start_game
[ "$WIDTH" -eq 144 ] || fail "window width $WIDTH, expected 144"

# --- What the window manager allows.
actions=$(prop _NET_WM_ALLOWED_ACTIONS)
for refused in _NET_WM_ACTION_RESIZE _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT; do
    case "$actions" in *"$refused"*) fail "the window manager allows $refused: $actions" ;; esac
done
for allowed in _NET_WM_ACTION_MOVE _NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_CLOSE; do
    case "$actions" in *"$allowed"*) ;; *) fail "the window manager does not allow $allowed: $actions" ;; esac
done

# --- The frame, title bar included, sits in the middle of the 800x600 screen.
read -r left right top bottom < <(prop _NET_FRAME_EXTENTS | tr -d ',')
[ "$top" -gt 0 ] || fail "no title bar: frame extents $left $right $top $bottom"
# The client area's place on the screen (xdotool counts the frame's offset twice).
client_x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $NF }')
client_y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $NF }')
frame_x=$((client_x - left)) frame_y=$((client_y - top))
frame_w=$((WIDTH + left + right)) frame_h=$((HEIGHT + top + bottom))
dx=$((2 * frame_x + frame_w - 800)) dy=$((2 * frame_y + frame_h - 600))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] ||
    fail "frame ${frame_w}x$frame_h at $frame_x,$frame_y is not centred on 800x600"
import -window root "$out/desktop.png"

# --- Caption and icon name.
[ "$(prop _NET_WM_NAME)" = '"Varrowin"' ] || fail "caption $(prop _NET_WM_NAME)"
[ "$(prop _NET_WM_ICON_NAME)" = '"Puzzle!!"' ] || fail "_NET_WM_ICON_NAME $(prop _NET_WM_ICON_NAME)"
[ "$(prop WM_ICON_NAME)" = '"Puzzle!!"' ] || fail "WM_ICON_NAME $(prop WM_ICON_NAME)"

# --- Asked to go full screen or to maximise, the window stays as it is.
for request in fullscreen maximize; do
    "$xwmrequest" "$request" "$window"
    # The window manager may grant the state for a moment; the game answers at once.
    settled() {
        eval "$(xdotool getwindowgeometry --shell "$window")"
        [ "$WIDTH" -eq 144 ] && ! prop _NET_WM_STATE | grep -q 'FULLSCREEN\|MAXIMIZED'
    }
    sleep 0.3
    poll 5 settled || fail "after a $request request: ${WIDTH}x$HEIGHT, state $(prop _NET_WM_STATE)"
done

# --- The task bar's close request (the window manager's close box) ends the game.
"$xwmrequest" close "$window"
wait_exit "close through the window manager"

echo "window-manager checks passed; screenshot in $out/desktop.png"
