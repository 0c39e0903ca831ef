#!/usr/bin/env bash
# The installed game: `cmake --install` under a temporary prefix puts the program, the
# desktop entry, the icons, the metadata and the manual page in place; the entry and the
# metadata validate; the Debian package holds exactly those files, with its fields, and
# lintian finds no error or warning in it; the game started from its installed entry
# runs under Xvfb and leaves with exit code 0 through Exit.
#   install_test.sh <build dir> <output dir>
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
prefix=$out/prefix

here=$(cd "$(dirname "$0")/../e2e" && pwd)
# shellcheck source=../e2e/lib.sh
. "$here/lib.sh"

id=org.example.varrowin
expected="bin/varrowin
share/applications/$id.desktop
share/doc/varrowin/changelog.gz
share/doc/varrowin/copyright
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/16x16/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/lintian/overrides/varrowin
share/man/man6/varrowin.6.gz
share/metainfo/$id.metainfo.xml"

# --- cmake --install
cmake --install "$build" --prefix "$prefix" >"$out/install.log"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$installed"))"
desktop-file-validate "$prefix/share/applications/$id.desktop" ||
    fail "desktop-file-validate reports problems"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$out/appstream.txt" ||
    fail "appstreamcli validate: $(cat "$out/appstream.txt")"
for size in 16 32 48 128; do
    [ "$(identify -format %wx%h "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png")" = "${size}x$size" ] ||
        fail "the ${size}x$size icon has another size"
done
zcat "$prefix/share/man/man6/varrowin.6.gz" | grep -q '^\.TH VARROWIN 6 ' || fail "no manual page in section 6"

# --- The Debian package
(cd "$build" && cpack -G DEB -B "$out/package" >"$out/cpack.log") || fail "cpack: $(tail -5 "$out/cpack.log")"
deb=$(ls "$out"/package/varrowin_*.deb)
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort)
[ "$packaged" = "$expected" ] || fail "the package's files differ from the installed ones:
$(diff <(echo "$expected") <(echo "$packaged"))"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = varrowin ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$("$prefix/bin/varrowin" --version | awk '{ print $2 }')" ] ||
    fail "Version: $(field Version), the program says $("$prefix/bin/varrowin" --version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
case "$(field Maintainer)" in *Varrowin*) ;; *) fail "Maintainer: $(field Maintainer)" ;; esac
[ "$(field Homepage)" = https://varrowin.example.org/ ] || fail "Homepage: $(field Homepage)"
depends=$(field Depends)
for needed in libqt6widgets6 fonts-liberation fonts-dejavu-core; do
    case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done
lintian --no-tag-display-limit "$deb" >"$out/lintian.txt" 2>&1 || true
! grep -E '^(E|W): ' "$out/lintian.txt" || fail "lintian reports errors or warnings"

# --- The installed game, started as its desktop entry says
command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
[ "$command" = varrowin ] || fail "Exec=$command"
start_xvfb
PATH=$prefix/bin:$PATH
game=$command
start_game
[ "$WIDTH" -eq 144 ] || fail "installed game: window width $WIDTH"
import -window "$window" "$out/window.png"
xdotool mousemove --window "$window" 14 $((menu_height / 2)) click 1
wait_exit "the installed game's Exit"

echo "install checks passed"
