#!/usr/bin/env bash
# End-to-end: crisp at every scale. Under Xvfb, with the desktop's scale given as the
# Xft.dpi resource (kept by -noreset once xrdb has left), a fractional scale rounds to
# a whole one: 144 dpi (150 %) and 192 dpi (200 %) draw at 2, 120 dpi (125 %) at 1. At
# 2 the window is 288 wide and the sample view is the 1x sample view with every pixel
# doubled. An explicit QT_SCALE_FACTOR is honoured as it is.
#   scale_e2e.sh <varrowin> <xclose> <output dir>
# Leaves sample-<dpi>.png (the sample views) and window-144.png in the output dir.
set -euo pipefail
game=$1
xclose=$2
out=$3
mkdir -p "$out"

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
start_xvfb -noreset -screen 0 1024x1024x24

# run_at <dpi> <expected scale>: starts the game with that Xft.dpi, checks its width
# and leaves its sample view, in device pixels, in sample-<dpi>.png.
run_at() {
    local dpi=$1 scale=$2
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    start_game
    [ "$WIDTH" -eq $((144 * scale)) ] || fail "at $dpi dpi: window width $WIDTH, expected $((144 * scale))"
    local menu=$((HEIGHT - 356 * scale))
    shot "$out/window-$dpi.png"
    convert "$out/window-$dpi.png" -crop "$((128 * scale))x$((128 * scale))+$((8 * scale))+$((menu + 200 * scale))" \
        +repage "$out/sample-$dpi.png"
    "$xclose" "$window"
    wait_exit "at $dpi dpi"
}

same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

run_at 96 1
convert "$out/sample-96.png" -filter point -scale 200% "$out/sample-96x2.png"
for dpi in 144 192; do
    run_at "$dpi" 2
    same "$out/sample-$dpi.png" "$out/sample-96x2.png" ||
        fail "at $dpi dpi the sample view is not the 1x view doubled pixel for pixel"
done
run_at 120 1
same "$out/sample-120.png" "$out/sample-96.png" || fail "at 120 dpi the sample view differs from 1x"

# The user's own factor applies as it is, not rounded.
echo "Xft.dpi: 96" | xrdb -nocpp -merge
QT_SCALE_FACTOR=1.5 start_game
[ "$WIDTH" -eq 216 ] || fail "with QT_SCALE_FACTOR=1.5: window width $WIDTH, expected 216"
"$xclose" "$window"
wait_exit "with QT_SCALE_FACTOR=1.5"

echo "scale checks passed; sample views in $out"
