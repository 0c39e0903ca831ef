#!/usr/bin/env bash
# Builds Varrowin (installing missing packages first) and starts the game.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" play
cmake -S "$top" -B "$top/build-play" -DCMAKE_BUILD_TYPE=Release \
      -DVARROWIN_TESTS=OFF -DVARROWIN_BENCH=OFF >/dev/null
cmake --build "$top/build-play" --parallel "$(nproc)" --target varrowin
exec "$top/build-play/varrowin"
