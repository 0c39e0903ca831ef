# For the scripts that run the game as one step among others (the install test): a
# private Xvfb server, the game started on it and stopped within seconds, and waits that
# poll instead of sleeping. The end-to-end tests themselves are C++ on the harness in
# tests/e2e/harness/. Source it with `game`, `out` set; it sets DISPLAY and cleans up on
# exit.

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
