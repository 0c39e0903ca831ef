#!/usr/bin/env bash
# The layer rule: includes point down only, ui/ -> graphics/ -> core/, with platform/
# beneath ui/ and graphics/, and Qt (or the X libraries) reached through platform/ alone.
#   layers.sh <source dir>
set -uo pipefail
top=$1
status=0

# forbid <folder> <regex of an include target> <what it means>
forbid() {
    local hits
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" "$top/$1" \
        --include='*.h' --include='*.cpp')
    if [ -n "$hits" ]; then
        echo "$1/ $3:"
        echo "$hits"
        status=1
    fi
}

qt='Q|xcb/|X11/'
forbid core "$qt|platform/|graphics/|ui/" "includes another layer or Qt"
forbid graphics "$qt|ui/" "includes Qt or ui/"
forbid ui "$qt" "includes Qt"
forbid platform "ui/|graphics/|core/" "includes a layer above it"
exit $status
