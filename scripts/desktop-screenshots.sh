#!/usr/bin/env bash
# Renders the README's pictures of the desktops from their own compositors, each started
# headless by the end-to-end harness (tests/e2e/DesktopShot.cpp): the game with its
# About window open, on GNOME's shell, sway and Xfce's xfwm4, at scale 1:
#   docs/desktop-gnome.png  docs/desktop-sway.png  docs/desktop-xfce.png
# Plasma's kwin shows no screen headless (its screenshot interface is not loaded with
# QPainter compositing), so it has no picture. A desktop that is not installed is left
# out with a message.
#   scripts/desktop-screenshots.sh [build folder]     default: build-play (built if needed)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-play}
"$top/scripts/deps.sh" test
"$top/scripts/deps.sh" docs  # xsetroot, for a light X desktop
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARROWIN_TESTS=ON -DVARROWIN_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target varrowin varrowininput e2e_desktop_shot >/dev/null
mkdir -p "$top/docs"
status=0
for desktop in GNOME sway Xfce; do
    file=docs/desktop-$(echo "$desktop" | tr '[:upper:]' '[:lower:]').png
    code=0
    "$build/tests/e2e/e2e_desktop_shot" "$desktop" "$top/$file.new" || code=$?
    case $code in
        0) mv "$top/$file.new" "$top/$file"
           echo "wrote $file ($(identify -format '%wx%h' "$top/$file"))" ;;
        2) echo "left out $file" ;;
        *) echo "failed: $file" >&2; status=1 ;;
    esac
    rm -f "$top/$file.new"
done
exit "$status"
