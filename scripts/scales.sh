#!/usr/bin/env bash
# Renders docs/scales.png: the game window at 100, 125, 150, 175 and 200 % side by side,
# each as sway headless showed it at that scale (the end-to-end test e2e_wayland_scale
# takes them with grim, in device pixels). Sway 1.10 and Qt 6.5 are needed, so this runs
# in a Debian 13 system (scripts/test-on.sh), kept in CHROOT_DIR (default
# /var/tmp/varrowin-scales-trixie) for the next run.
#   scripts/scales.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export CHROOT_DIR=${CHROOT_DIR:-/var/tmp/varrowin-scales-trixie}
"$top/scripts/test-on.sh" trixie bash -c '
    set -euo pipefail
    scripts/deps.sh test >/dev/null
    cmake -S . -B build-scales -DVARROWIN_TESTS=ON >/dev/null
    cmake --build build-scales --parallel 6 --target e2e_wayland_scale >/dev/null
    build-scales/tests/e2e/e2e_wayland_scale --gtest_brief=1 --gtest_filter="*/sway"
    out=build-scales/tests/e2e/out/wayland_scale/Compositors_WaylandScaleTest.EachScaleShowsThePicturesInWholeDevicePixels_sway
    for p in 100 125 150 175 200; do
        convert "$out/window-$p.png" -background white -gravity north -splice 0x30 \
            -font DejaVu-Sans -pointsize 20 -annotate +0+4 "$p %" -gravity east -splice 16x0 \
            "$out/labelled-$p.png"
    done
    mkdir -p docs
    convert "$out"/labelled-{100,125,150,175,200}.png -background white -gravity north \
        +append -strip -define png:exclude-chunks=date,time docs/scales.png'
root=$(realpath -m "$CHROOT_DIR")
cp "$root/src/docs/scales.png" "$top/docs/scales.png"
echo "wrote docs/scales.png ($(identify -format '%wx%h' "$top/docs/scales.png"))"
