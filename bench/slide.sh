#!/usr/bin/env bash
# Slide benchmark: the real program on a private Xvfb server; presses made through
# XTEST on a tile beside the empty cell and then on the cell it went to, so the tile
# slides there and back. The X server's DAMAGE events give the time every frame
# reached it.
#   bench/slide.sh [build dir] [slides]
# Prints the frame interval (median, and the 99th percentile of its error against the
# paced interval), the slide's length from the press to its last frame, the time from
# the press to the first frame, the frames per slide and the program's CPU time per
# frame; then, with Rapid chosen from the Settings menu, the time from a press to its
# one frame.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-test}
slides=${2:-20}
game=$build/varrowin
framewatch=$build/tests/e2e/framewatch
for f in "$game" "$framewatch"; do
    [ -x "$f" ] || { echo "missing $f; build the test suite first" >&2; exit 1; }
done
out=$(mktemp -d)
# shellcheck source=../tests/e2e/lib.sh
. "$top/tests/e2e/lib.sh"
start_xvfb
start_game

# The empty cell: the one black cell of the play area.
shot "$out/window.png"
blank=
for cell in $(seq 0 15); do
    c=$((cell % 4)) r=$((cell / 4))
    max=$(convert "$out/window.png" -crop "32x32+$((area_x + c * 32))+$(($(area_y) + r * 32))" \
        -format '%[fx:maxima]' info:)
    [ "$max" = 0 ] && blank="$c $r"
done
[ -n "$blank" ] || fail "no empty cell found"
read -r bc br <<<"$blank"
tc=$((bc > 0 ? bc - 1 : bc + 1))

# CPU time of all the program's threads so far, in nanoseconds.
cpu_ns() { cat /proc/"$game_pid"/task/*/schedstat | awk '{ t += $1 } END { print t }'; }

: >"$out/slides.txt"
for ((i = 0; i < slides; i++)); do
    # Press the tile, then the cell it slid into, and so on.
    if ((i % 2 == 0)); then c=$tc; else c=$bc; fi
    x=$((area_x + c * 32 + 16))
    y=$(($(area_y) + br * 32 + 16))
    before=$(cpu_ns)
    "$framewatch" "$window" "$area_x" "$(area_y)" 128 128 "$out" --press "$x" "$y" \
        --quiet 300 --no-pixels >/dev/null
    after=$(cpu_ns)
    # One line a slide: its CPU time, then the time of each frame after the press (µs).
    echo "$((after - before)) $(cut -d' ' -f1 "$out/times.txt" | tr '\n' ' ')" >>"$out/slides.txt"
done

# Rapid, chosen with the keyboard in the Settings drop-down: its second item.
xdotool mousemove --window "$window" 60 $((menu_height / 2)) click 1
sleep 0.3
xdotool key Down Down Return
sleep 0.3
: >"$out/rapid.txt"
for ((i = 0; i < slides; i++)); do
    if ((i % 2 == 0)); then c=$tc; else c=$bc; fi
    "$framewatch" "$window" "$area_x" "$(area_y)" 128 128 "$out" \
        --press $((area_x + c * 32 + 16)) $(($(area_y) + br * 32 + 16)) --quiet 100 --no-pixels \
        >/dev/null
    echo "$(wc -l <"$out/times.txt") $(head -n 1 "$out/times.txt" | cut -d' ' -f1)" >>"$out/rapid.txt"
done

xdotool mousemove --window "$window" 14 $((menu_height / 2)) click 1
wait_exit "Exit"

awk -v target_us=$((1000000 / 60 / 3)) '
    function sort(a, n,   i, j, t) {
        for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    }
    function pct(a, n, p) { return a[int((n - 1) * p / 100) + 1] }
    {
        cpu = $1; frames = NF - 1
        # A slide is its first 33 frames; anything after is the repaint of the
        # handler ending, which shows the last frame again.
        shown = frames < 33 ? frames : 33
        counts[++slides] = shown
        first[slides] = $2 / 1000
        length_ms[slides] = $(shown + 1) / 1000
        cpu_per_frame[slides] = cpu / 1e6 / shown
        for (f = 3; f <= shown + 1; f++) {
            d = $f - $(f - 1)
            gaps[++ngaps] = d / 1000
            e = d - target_us; if (e < 0) e = -e
            errors[ngaps] = e / 1000
        }
        if (shown < 33) short++
    }
    END {
        sort(gaps, ngaps); sort(errors, ngaps); sort(length_ms, slides); sort(first, slides)
        sort(cpu_per_frame, slides)
        printf "slides: %d, frames per slide: 33 expected, %d slides with fewer\n", slides, short
        printf "frame interval: median %.3f ms (paced interval %.3f ms), min %.3f, max %.3f\n",
            pct(gaps, ngaps, 50), target_us / 1000, gaps[1], gaps[ngaps]
        printf "interval error: p50 %.3f ms, p99 %.3f ms\n", pct(errors, ngaps, 50), pct(errors, ngaps, 99)
        printf "press to last frame: median %.1f ms, max %.1f ms (33 intervals: %.1f ms)\n",
            pct(length_ms, slides, 50), length_ms[slides], 33 * target_us / 1000
        printf "press to first frame: median %.2f ms, max %.2f ms\n", pct(first, slides, 50), first[slides]
        printf "CPU per frame: median %.3f ms, max %.3f ms\n", pct(cpu_per_frame, slides, 50), cpu_per_frame[slides]
    }' "$out/slides.txt"
sort -n -k2 "$out/rapid.txt" | awk '
    { frames[NR] = $1; t[NR] = $2 / 1000; if ($1 != 1) other++ }
    END {
        printf "rapid: %d moves, %d not of one frame; press to frame: median %.2f ms, max %.2f ms\n",
            NR, other, t[int((NR + 1) / 2)], t[NR]
    }'
[ -n "${KEEP:-}" ] && echo "raw: $out" || rm -rf "$out"
