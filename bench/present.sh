#!/usr/bin/env bash
# Frame pacing of Refresh on X11 (a private Xvfb server) and on Wayland (weston's
# headless backend): the length of 33 refreshes, the frames of one smooth slide; on
# Wayland also the gaps between the frames as the compositor receives them (from its
# protocol log), which show whether the frames arrive one by one or in bursts.
#   bench/present.sh [build dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
bench=$build/bench/present_bench
[ -x "$bench" ] || { echo "missing $bench; build it first" >&2; exit 1; }

exec 3< <(Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r display <&3
runtime=$(mktemp -d)
weston_pid=
trap 'kill "$xvfb_pid" ${weston_pid:+"$weston_pid"} 2>/dev/null; rm -rf "$runtime"' EXIT
DISPLAY=:$display QT_QPA_PLATFORM=xcb "$bench"

chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=present
weston --backend=headless-backend.so --use-pixman --socket=present --width=800 --height=600 \
    --idle-time=0 --debug --no-config >/dev/null 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$runtime/present" ] && break; sleep 0.05; done
weston-debug proto >"$runtime/proto.log" 2>&1 &
debug_pid=$!
sleep 0.5
env -u DISPLAY QT_QPA_PLATFORM=wayland "$bench"
sleep 0.5
kill "$debug_pid" 2>/dev/null || true
# The gaps between the surface commits the compositor received, in milliseconds, over
# the rounds (the pause before the first round left out).
grep -o '^\[[^]]*\].*wl_surface@[0-9]*\.commit' "$runtime/proto.log" | sed 's/^\[[^ ]* \([^]]*\)\].*/\1/' |
    awk -F: '{ s = $1 * 3600 + $2 * 60 + $3; if (n++) { d = (s - p) * 1000; if (d < 500) printf "%.0f\n", d } p = s }' |
    sort -n | awk '{ gap[++g] = $1 }
        END {
            if (!g) { print "no frames seen"; exit }
            printf "compositor received %d frames; gaps: 5th percentile %d, median %d, 95th percentile %d ms\n",
                g, gap[int(g * 0.05) + 1], gap[int((g + 1) / 2)], gap[int(g * 0.95)]
        }'
