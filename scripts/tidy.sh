#!/usr/bin/env bash
# Runs clang-tidy (Debian's clang-tidy 14) with the checks of .clang-tidy over every
# source file of the project, in parallel, using a configured build folder's compile
# commands. Fails on any finding.
#   scripts/tidy.sh [build folder]     default: build-test
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build-test}" && pwd)
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy: no compile_commands.json in $build; configure the build first" >&2
    exit 2
fi
# The project's own sources, not the ones a build generates.
sources="^$top/(core|platform|graphics|ui|resources|tests|bench)/.*\$"
status=0
report=$(run-clang-tidy -quiet -extra-arg=-fno-color-diagnostics -p "$build" -j "$(nproc)" \
    "$sources" 2>&1) || status=$?
# clang-tidy's progress lines and counts of suppressed warnings, then the findings.
grep -v -E '^(clang-tidy-?[0-9]* |[0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed [0-9]+ warnings|Use -header-filter|$)' <<<"$report" || true
if [ "$status" -ne 0 ]; then
    echo "tidy: findings above (checks in .clang-tidy)" >&2
else
    echo "tidy: no findings"
fi
exit "$status"
