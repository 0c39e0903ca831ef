#!/usr/bin/env bash
# Start-up benchmark: the game against a bare Qt program with a menu bar, a status bar
# and two 128×128 views, interleaved, on a private Xvfb server.
#   bench/startup.sh [build dir] [rounds]
# Prints each run and the medians: time from exec to the window mapped with both
# views drawn, resident memory two seconds later, CPU time over two idle seconds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
rounds=${2:-10}
for program in varrowin startup_baseline map-timer; do
    [ -x "$build/$program" ] || [ -x "$build/bench/$program" ] ||
        { echo "missing $program in $build; build it first" >&2; exit 1; }
done
find_bin() { [ -x "$build/$1" ] && echo "$build/$1" || echo "$build/bench/$1"; }
game=$(find_bin varrowin)
baseline=$(find_bin startup_baseline)
timer=$(find_bin map-timer)

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r display <&3
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=:$display
export QT_QPA_PLATFORM=xcb

results=$(mktemp)
for ((i = 1; i <= rounds; i++)); do
    # Alternate the order so that neither program always runs on a warmer cache.
    if ((i % 2)); then order="baseline game"; else order="game baseline"; fi
    for which in $order; do
        if [ "$which" = game ]; then
            line=$("$timer" Varrowin "$game")
        else
            line=$("$timer" Baseline "$baseline")
        fi
        echo "$which $line" | tee -a "$results"
    done
done

awk '
function median(list, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
        if (list[j] < list[i]) { t = list[i]; list[i] = list[j]; list[j] = t }
    return (n % 2) ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
}
{
    split($2, a, "="); split($3, b, "="); split($4, c, "=")
    n[$1]++; t[$1, n[$1]] = a[2]; r[$1, n[$1]] = b[2]; cpu[$1] += c[2]
}
END {
    for (w in n) {
        for (i = 1; i <= n[w]; i++) { tt[i] = t[w, i]; rr[i] = r[w, i] }
        mt[w] = median(tt, n[w]); mr[w] = median(rr, n[w])
        printf "%-8s median startup %.1f ms, median RSS %d KiB, idle CPU total %d ms over %d runs\n", w, mt[w], mr[w], cpu[w], n[w]
    }
    printf "ratio game/baseline: startup %.2f, RSS %.2f\n", mt["game"] / mt["baseline"], mr["game"] / mr["baseline"]
}' "$results"
rm -f "$results"
