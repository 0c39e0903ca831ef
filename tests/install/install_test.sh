#!/usr/bin/env bash
# The installed game: `cmake --install` under a temporary prefix puts the program (in
# bin/, where a local install is looked for), the desktop entry, the icons, the metadata
# and the manual page in place; the entry, the metadata (pedantically) and the manual
# page validate. (The installed game run from the prefix: the end-to-end test
# e2e_installed; the Debian package: package_test.sh.)
#   install_test.sh <build dir> <output dir>
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
prefix=$out/prefix

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

expected=$(installed_files bin)

# --- cmake --install
cmake --install "$build" --prefix "$prefix" >"$out/install.log"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$installed"))"
desktop-file-validate "$prefix/share/applications/$id.desktop" ||
    fail "desktop-file-validate reports problems"
# Pedantic: not even a hint or an informational note.
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml" \
    >"$out/appstream.txt" || fail "appstreamcli validate: $(cat "$out/appstream.txt")"
! grep -E '^[EWIP]: ' "$out/appstream.txt" || fail "appstreamcli reports issues"
for size in 16 24 32 48 64 128 256; do
    [ "$(identify -format %wx%h "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png")" = "${size}x$size" ] ||
        fail "the ${size}x$size icon has another size"
done
# The symbolic icon paints in one colour alone.
colours=$(grep -oE '(fill|stroke)="[^"]*"' "$prefix/share/icons/hicolor/symbolic/apps/$id-symbolic.svg" |
    grep -v '"none"' | sort -u)
if [ -z "$colours" ] || [ "$(wc -l <<<"$colours")" -ne 1 ]; then
    fail "the symbolic icon does not paint in one colour: $colours"
fi
man=$prefix/share/man/man6/varrowin.6.gz
zcat "$man" | grep -q '^\.TH VARROWIN 6 ' || fail "no manual page in section 6"
for section in OPTIONS ENVIRONMENT "EXIT STATUS"; do
    zcat "$man" | grep -q "^\.SH \"\?$section\"\?\$" || fail "the manual page has no $section"
done
mandoc -T lint -W all "$man" >"$out/mandoc.txt" 2>&1 || fail "mandoc -T lint: $(cat "$out/mandoc.txt")"

echo "install checks passed"
