#!/usr/bin/env bash
# The layer rule, for what the compiler cannot see: includes point down only, ui/ ->
# graphics/ -> core/, with the class library in platform/ beneath ui/, and its drawing
# kit (platform/drawing/) beneath graphics/ too; the design reader (platform/design/)
# takes the standard library alone; Qt (or the X and Wayland libraries) is reached
# through platform/'s widget kit alone. (The libraries' links keep Qt's headers
# out of the other layers' reach; this check also covers includes that would still
# compile.)
#   layers.sh <source dir>
set -uo pipefail
top=$1
status=0

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'

# forbid <folder> <regex of an include target> <what it means> [<regex of targets allowed>]
forbid() {
    local hits
    hits=$(grep -rnE "$include[<\"]($2)" "$top/$1" --include='*.h' --include='*.cpp' |
        grep -vE ":[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](${4:-^$})")
    if [ -n "$hits" ]; then
        echo "$1/ $3:"
        echo "$hits"
        status=1
    fi
}

qt='Q|xcb/|X11/|wayland-'
forbid core "$qt|platform/|graphics/|ui/" "includes another layer or Qt"
forbid graphics "$qt|ui/|platform/" "includes Qt, ui/ or the widget kit" "platform/drawing/"
forbid ui "$qt" "includes Qt"
forbid platform/drawing "$qt|ui/|graphics/|core/|platform/" \
    "includes Qt, another layer or the widget kit" "platform/drawing/"
forbid platform/design "$qt|ui/|graphics/|core/|platform/" \
    "includes Qt, another layer or the widget kit" "platform/design/"
forbid platform "ui/|graphics/|core/" "includes a layer above it"

# An include without a folder prefix could be found anywhere on the include path: it
# must name a header beside the including file. The header that the build generates
# with the product's name and version is ui/'s alone; moc's output for a source file
# (File.moc for File.cpp) is generated beside nothing.
for folder in core graphics ui platform; do
    while IFS=: read -r file line text; do
        [ -n "$file" ] || continue
        name=$(sed -E "s/$include\"([^\"]*)\".*/\1/" <<<"$text")
        if [ "$name" = Version.h ] && [ "$folder" = ui ]; then
            continue
        fi
        if [ "$name" = "$(basename "$file" .cpp).moc" ]; then
            continue
        fi
        if [ ! -f "$(dirname "$file")/$name" ]; then
            echo "$folder/ includes a header without its folder:"
            echo "$file:$line:$text"
            status=1
        fi
    done < <(grep -rnE "$include\"[^\"/]*\"" "$top/$folder" --include='*.h' --include='*.cpp')
done
exit $status
