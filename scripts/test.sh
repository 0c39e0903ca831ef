#!/usr/bin/env bash
# Builds Varrowin and its whole test suite (installing missing packages first) and
# runs the suite.
#   BUILD_DIR      build folder (default: build-test)
#   CMAKE_ARGS     extra configure arguments, e.g. "-DVARROWIN_SANITIZE=ON"
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-test}
"$top/scripts/deps.sh" test
# shellcheck disable=SC2086
cmake -S "$top" -B "$build" -DVARROWIN_TESTS=ON ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
