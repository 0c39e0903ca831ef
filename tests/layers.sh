#!/usr/bin/env bash
# The layer rule, for what the compiler cannot see: includes point down only, ui/ ->
# graphics/ -> core/, with the class library in platform/ beneath ui/, and its drawing
# kit (platform/drawing/) beneath graphics/ too; Qt is reached through the class library
# alone. Inside the class library each folder is beneath the next: the drawing kit and
# the design parser (platform/design/ but its loader) take the standard library alone and
# include nothing of the class library but themselves; the window-system code
# (platform/native/), the only code that includes Qt's private or platform headers, xcb,
# X11 or Wayland, includes nothing of the widget kit, the controls or the design loader;
# the widget kit (platform/) nothing of the controls (platform/controls/) or the loader;
# the controls nothing of the loader. (The libraries' links keep Qt's headers out of the
# other layers' reach; this check also covers includes that would still compile.)
#   layers.sh <source dir>
set -uo pipefail
top=$1
status=0

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'

# sources <folder> [<find tests>...]: the folder's headers and sources.
sources() {
    local folder=$1
    shift
    find "$top/$folder" "$@" -type f \( -name '*.h' -o -name '*.cpp' \) | sort
}

# forbid <who> <regex of an include target> <what it means> <regex of targets allowed>
#        <file>...
forbid() {
    local who=$1 refused=$2 what=$3 allowed=${4:-^$} hits
    shift 4
    [ $# -gt 0 ] || return 0
    hits=$(grep -nHE "$include[<\"]($refused)" "$@" |
        grep -vE ":[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($allowed)")
    if [ -n "$hits" ]; then
        echo "$who $what:"
        echo "$hits"
        status=1
    fi
}

# The design loader's files; the rest of platform/design/ is the parser.
loader='DesignLoader|DesignClasses'
loader_headers="platform/design/($loader)\\.h"

mapfile -t core < <(sources core)
mapfile -t graphics < <(sources graphics)
mapfile -t ui < <(sources ui)
mapfile -t platform < <(sources platform)
mapfile -t drawing < <(sources platform/drawing)
mapfile -t parser < <(sources platform/design -regextype posix-extended \
    -not -regex ".*/($loader)\\.(h|cpp)")
mapfile -t native < <(sources platform/native)
mapfile -t kit < <(sources platform -maxdepth 1)
mapfile -t controls < <(sources platform/controls)
mapfile -t bench < <(sources bench)
mapfile -t beyond_native < <(sources core; sources graphics; sources ui;
    sources platform -not -path "$top/platform/native/*")

# Qt's private headers, its platform headers (qpa/) and native interfaces
# (QtGui/qguiapplication_platform.h), xcb, X11 and Wayland.
qt_private='qpa/|private/|[^">]*/private/|[^">]*_p\.h|[^">]*_platform\.h'
native_only="$qt_private|xcb/|X11/|wayland-"
qt="Q|$native_only"

forbid core/ "$qt|platform/|graphics/|ui/" "includes another layer or Qt" "" "${core[@]}"
forbid graphics/ "$qt|ui/|platform/" "includes Qt, ui/ or the widget kit" "platform/drawing/" \
    "${graphics[@]}"
forbid ui/ "$qt" "includes Qt" "" "${ui[@]}"
forbid platform/ "ui/|graphics/|core/" "includes a layer above it" "" "${platform[@]}"
forbid "everything but platform/native/" "$native_only" \
    "includes Qt's private or platform headers, xcb, X11 or Wayland" "" "${beyond_native[@]}"
# The benchmarks watch the display server from outside, as the harness does, but reach
# nothing beneath the class library inside the program; the tests alone may, to make
# input as the window system makes it and to switch Qt's bridge to screen readers on.
forbid bench/ "$qt_private" "includes Qt's private or platform headers" "" "${bench[@]}"
forbid platform/drawing/ "$qt|ui/|graphics/|core/|platform/" \
    "includes Qt, another layer or the class library beyond the drawing kit" \
    "platform/drawing/" "${drawing[@]}"
forbid "the design parser in platform/design/" "$qt|ui/|graphics/|core/|platform/" \
    "includes Qt, another layer or the class library beyond the parser" \
    "platform/design/" "${parser[@]}"
forbid "the design parser in platform/design/" "$loader_headers" "includes the design loader" \
    "" "${parser[@]}"
forbid platform/native/ "platform/" \
    "includes the widget kit, the controls or the design loader" \
    "platform/(native|drawing|design)/" "${native[@]}"
forbid platform/native/ "$loader_headers" "includes the design loader" "" "${native[@]}"
forbid "the widget kit in platform/" "platform/controls/|$loader_headers" \
    "includes the controls or the design loader" "" "${kit[@]}"
forbid platform/controls/ "$loader_headers" "includes the design loader" "" "${controls[@]}"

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
