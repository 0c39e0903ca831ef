#!/usr/bin/env bash
# End-to-end on Wayland: the game runs natively (Qt's wayland platform) under weston's
# headless backend with its pixman renderer, shows its board in the compositor's
# screenshot (weston-screenshooter, which weston allows when started with --debug),
# carries its application id, opens About as a child of the game window and closes it,
# slides tiles with presses, and leaves through Exit with exit code 0. Input comes from the
# driver plugin (driver/Driver.cpp), since the compositor takes none from outside. It
# maps no part of a GPU stack (the set-up installs Mesa's drivers, as on every desktop).
#   wayland_e2e.sh <varrowin> <plugin dir> <output dir> <gpustack>
# Leaves start.png and about.png (the compositor's screen) in the output dir.
set -euo pipefail
game=$1
plugins=$2
out=$(mkdir -p "$3" && cd "$3" && pwd)
gpustack=$4
resources=$(cd "$(dirname "$0")/../../resources" && pwd)

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
stop_all() {
    cleanup
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap stop_all EXIT

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=varrowin-e2e
unset DISPLAY
# No animations: a window fading in would show its pixels dimmed until the fade ends,
# and the headless backend draws the fade only as often as something else changes.
printf '[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n' \
    >"$out/weston.ini"
weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --width=800 \
    --height=600 --idle-time=0 --debug --config="$out/weston.ini" >"$out/weston.log" 2>&1 &
weston_pid=$!
poll 20 test -S "$runtime/$WAYLAND_DISPLAY" || fail "weston did not start: $(tail -3 "$out/weston.log")"

# screen <file>: the compositor's screen, without its panel (whose clock moves).
screen() {
    rm -f "$runtime"/wayland-screenshot-*.png
    (cd "$runtime" && weston-screenshooter >/dev/null 2>&1) || return 1
    convert "$runtime"/wayland-screenshot-*.png -crop 800x560+0+40 +repage "$1"
}
screen_still() {
    screen "$out/.still-a.png" && sleep 0.1 && screen "$out/.still-b.png" &&
        [ "$(compare -metric AE "$out/.still-a.png" "$out/.still-b.png" null: 2>&1)" = 0 ]
}
commands=$out/commands.txt
: >"$commands"
rm -f "$commands.done"
# send <command>: hands a command to the driver and waits until it has carried it out.
send() {
    echo "$*" >>"$commands"
    poll 10 grep -qxF "done $*" "$commands.done" 2>/dev/null || fail "the driver could not do: $*"
}

# WAYLAND_DEBUG logs the requests the game makes of the compositor, on stderr.
WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland QT_PLUGIN_PATH=$plugins \
    QT_QPA_GENERIC_PLUGINS=varrowindriver:$commands "$game" 2>"$out/stderr.txt" &
game_pid=$!

# --- The board: the sample view of picture 1 is on the screen (found by its first
# tile's inner pixels), with the play area above it holding one black cell. The
# compositor's screen may be off by a few steps in a colour channel.
convert "$resources/pictures/picture1.bmp" "$out/picture1.png"
pixels "$out/picture1.png" >"$out/picture1.txt"
board_shown() {
    screen "$out/start.png" || return 1
    pixels "$out/start.png" >"$out/start.txt"
    awk '
        FNR == 1 { file++ }
        file == 1 { picture[$1, $2] = $3; next }
        { shot[$1, $2] = $3; if (near($3, picture[1, 1])) candidates[$1 - 1, $2 - 1] = 1 }
        function channel(colour, i) { return index("0123456789ABCDEF", substr(colour, i, 1)) * 16 + index("0123456789ABCDEF", substr(colour, i + 1, 1)) }
        function near(a, b,   i, d) {
            if (a == b) return 1
            for (i = 2; i <= 6; i += 2) { d = channel(a, i) - channel(b, i); if (d > 4 || d < -4) return 0 }
            return 1
        }
        function tile_at(x0, y0, tile,   x, y, px, py) {
            px = tile % 4 * 32; py = int(tile / 4) * 32
            for (y = 1; y < 31; y++) for (x = 1; x < 31; x++)
                if (!near(shot[x0 + x, y0 + y], picture[px + x, py + y])) return 0
            return 1
        }
        function black(x0, y0,   x, y) {
            for (y = 0; y < 32; y++) for (x = 0; x < 32; x++)
                if (!near(shot[x0 + x, y0 + y], "#000000")) return 0
            return 1
        }
        END {
            for (c in candidates) {
                split(c, at, SUBSEP)
                ok = 1
                for (tile = 0; tile < 15 && ok; tile++)
                    ok = tile_at(at[1] + tile % 4 * 32, at[2] + int(tile / 4) * 32, tile)
                if (!ok) continue
                blacks = 0
                for (cell = 0; cell < 16; cell++)
                    blacks += black(at[1] + cell % 4 * 32, at[2] - 160 + int(cell / 4) * 32)
                if (blacks == 1) { found = 1; break }
            }
            exit found ? 0 : 1
        }' "$out/picture1.txt" "$out/start.txt"
}
poll 20 board_shown || fail "the board did not show on the Wayland screen"
complaints=$(grep -v '^\[' "$out/stderr.txt" || true)
[ -z "$complaints" ] || fail "Qt complained: $complaints"
gpu=$("$gpustack" "$game_pid")
[ -z "$gpu" ] || fail "the game maps a GPU stack: $gpu"
# The shell ties the window to the desktop entry through the application id.
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org\.example\.varrowin")' "$out/stderr.txt" ||
    fail "the window carries no application id"

# --- About opens over the game and closes again.
send action About...
poll 10 screen_still || fail "the screen kept changing"
cp "$out/.still-b.png" "$out/about.png"
# The About window is a child of the game window, for the compositor to place over it.
game_toplevel=$(grep -o 'xdg_toplevel@[0-9]*\.set_title("Varrowin")' "$out/stderr.txt" | head -n 1 | cut -d. -f1)
about_toplevel=$(grep -o 'xdg_toplevel@[0-9]*\.set_title("About Varrowin")' "$out/stderr.txt" | head -n 1 | cut -d. -f1)
[ -n "$game_toplevel" ] && [ -n "$about_toplevel" ] || fail "no toplevel for the game or About"
grep -qF "$about_toplevel.set_parent($game_toplevel)" "$out/stderr.txt" ||
    fail "the About window is not a child of the game window"
[ "$(compare -metric AE "$out/start.png" "$out/about.png" null: 2>&1)" != 0 ] ||
    fail "About did not show"
send button OK
poll 10 eval 'screen_still && [ "$(compare -metric AE "$out/start.png" "$out/.still-b.png" null: 2>&1)" = 0 ]' ||
    fail "the screen did not come back to the game after About closed"

# --- A press on each cell in turn until one beside the empty cell slides into it (a
# later press could slide it back).
slid=
for cell in $(seq 0 15); do
    send press $((8 + cell % 4 * 32 + 16)) $((40 + cell / 4 * 32 + 16))
    poll 10 screen_still || fail "the screen kept changing"
    if [ "$(compare -metric AE "$out/start.png" "$out/.still-b.png" null: 2>&1)" != 0 ]; then
        slid=$cell
        break
    fi
done
[ -n "$slid" ] || fail "no press moved a tile on Wayland"
cp "$out/.still-b.png" "$out/slid.png"

# --- Exit ends the program with 0.
send menu Exit
wait_exit "Exit on Wayland"

echo "Wayland checks passed; screens in $out"
