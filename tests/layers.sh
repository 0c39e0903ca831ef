#!/usr/bin/env bash
# The layer rule, for what the compiler cannot see: includes point down only, ui/ ->
# graphics/ -> core/, with the class library in platform/ beneath ui/, and its drawing
# kit (platform/drawing/) beneath graphics/ too; Qt is reached through the class library
# alone. Inside the class library each folder is one library, beneath the next in the
# order drawing/, design/, native/, kit/, controls/, loader/: a folder includes nothing of
# the folders after it; drawing/ and design/ take the standard library alone; native/ is
# the only code that includes Qt's private or platform headers, xcb, X11 or Wayland. Nothing
# lies at platform/'s root. The benchmarks and the tests reach each other only through the
# test kit (tests/testkit/), which includes nothing else of tests/. (The libraries' links keep Qt's headers out of the other layers'
# reach; this check also covers includes that would still compile.)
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

mapfile -t core < <(sources core)
mapfile -t graphics < <(sources graphics)
mapfile -t ui < <(sources ui)
mapfile -t platform < <(sources platform)
mapfile -t bench < <(sources bench)
mapfile -t tests < <(sources tests)
mapfile -t beyond_native < <(sources core; sources graphics; sources ui;
    sources platform -not -path "$top/platform/native/*")

# The class library's folders, lowest first.
stack=(drawing design native kit controls loader)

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
# The benchmarks watch the display server from outside, as the test kit does, but reach
# nothing beneath the class library inside the program; the tests alone may, to make
# input as the window system makes it and to switch Qt's bridge to screen readers on.
forbid bench/ "$qt_private" "includes Qt's private or platform headers" "" "${bench[@]}"
forbid bench/ "tests/" "includes the tests (what both share is in tests/testkit/)" \
    "tests/testkit/" "${bench[@]}"
forbid tests/ "bench/" "includes the benchmarks (what both share is in tests/testkit/)" "" \
    "${tests[@]}"
mapfile -t testkit < <(sources tests/testkit -not -name '*Test.cpp')
forbid tests/testkit/ "tests/" "includes the tests, which the benchmarks must not reach through it" \
    "tests/testkit/" "${testkit[@]}"

# Nothing at the class library's root: every file is in the folder of its library.
while read -r stray; do
    echo "platform/ holds a file outside its libraries' folders: $stray"
    status=1
done < <(find "$top/platform" -maxdepth 1 -type f ! -name CMakeLists.txt)
# Each folder of the class library includes only itself and the folders before it.
for ((i = 0; i < ${#stack[@]}; i++)); do
    folder=${stack[i]}
    [ -d "$top/platform/$folder" ] || { echo "platform/$folder/ is missing"; status=1; continue; }
    mapfile -t files < <(sources "platform/$folder")
    allowed=$(IFS='|'; echo "${stack[*]:0:i+1}")
    forbid "platform/$folder/" "platform/" "includes a library of the class library above it" \
        "platform/($allowed)/" "${files[@]}"
done
# The drawing kit and the design parser take the standard library alone.
for folder in drawing design; do
    mapfile -t files < <(sources "platform/$folder")
    forbid "platform/$folder/" "$qt" "includes Qt" "" "${files[@]}"
done
while read -r unknown; do
    name=$(basename "$unknown")
    if [[ " ${stack[*]} " != *" $name "* ]]; then
        echo "platform/$name/ is not one of the class library's folders (${stack[*]})"
        status=1
    fi
done < <(find "$top/platform" -mindepth 1 -maxdepth 1 -type d)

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
