#!/usr/bin/env bash
# The Debian package, built twice by scripts/package.sh from the same sources copied
# into two folders (the second with a longer path, fresh file times, another umask, time
# zone and locale): the two .deb files are the same, byte for byte. The package puts the game in
# /usr/games with the files of an install, carries its fields, the MIT licence and a
# dependency on the Qt it was built with; its program is hardened and runs; lintian
# with every check, pedantic and informational ones too, names no tag at all.
#   package_test.sh <source dir> <output dir>
set -euo pipefail
top=$(cd "$1" && pwd)
out=$2
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

# copy <folder> [tar options]: the project's files as they are in the working tree,
# without build folders and version control.
copy() {
    mkdir -p "$1"
    tar -C "$top" --exclude-vcs --exclude='./build*' --exclude=./.cache \
        --exclude="./${out#"$top"/}" -cf - . | tar -C "$1" -xf - "${@:2}"
}
one=$out/a
two=$out/second-build/of-the-same
copy "$one/src"
copy "$two/src" --touch

build() {
    "$1/src/scripts/package.sh" "$1/build" >"$1/package.log" 2>&1 ||
        fail "the package build in $1: $(tail -20 "$1/package.log")"
    tail -n 1 "$1/package.log"
}
deb_a=$(umask 022 && TZ=UTC LC_ALL=C.UTF-8 build "$one")
deb_b=$(umask 002 && TZ=Asia/Tokyo LC_ALL=C build "$two")
if ! cmp -s "$deb_a" "$deb_b"; then
    for deb in "$deb_a" "$deb_b"; do
        dir=$(dirname "$deb")
        dpkg-deb -c "$deb" >"$dir/contents.txt"
        dpkg-deb -e "$deb" "$dir/control"
    done
    fail "two builds of the same sources differ:
$(diff "$(dirname "$deb_a")/contents.txt" "$(dirname "$deb_b")/contents.txt")
$(diff "$(dirname "$deb_a")/control/md5sums" "$(dirname "$deb_b")/control/md5sums")"
fi
deb=$deb_a

# --- What the package holds
expected=$(installed_files games)
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort)
[ "$packaged" = "$expected" ] || fail "the package's files differ:
$(diff <(echo "$expected") <(echo "$packaged"))"

field() { dpkg-deb -f "$deb" "$1"; }
root=$out/root
dpkg-deb -x "$deb" "$root"
[ "$(field Package)" = varrowin ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$("$root/usr/games/varrowin" --version | awk '{ print $2 }')" ] ||
    fail "Version: $(field Version), the program says $("$root/usr/games/varrowin" --version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
case "$(field Maintainer)" in *Varrowin*) ;; *) fail "Maintainer: $(field Maintainer)" ;; esac
[ "$(field Homepage)" = https://varrowin.example.org/ ] || fail "Homepage: $(field Homepage)"
# Depends: every library the program links, as dpkg-shlibdeps of this system names it
# (the names of Qt's library packages differ between releases), the fonts, and the binary
# interface of the Qt installed here, as Qt's core package provides it (qt6-base-abi on
# Debian 12, qt6-base-private-abi from Debian 13 on). And the package installs here.
depends=$(field Depends)
shlibs=$out/shlibdeps
mkdir -p "$shlibs/debian"
printf 'Source: varrowin\n\nPackage: varrowin\nArchitecture: any\n' >"$shlibs/debian/control"
needs=$(cd "$shlibs" && dpkg-shlibdeps -O "$root/usr/games/varrowin" 2>"$shlibs/stderr.txt") ||
    fail "dpkg-shlibdeps: $(cat "$shlibs/stderr.txt")"
needs=${needs#shlibs:Depends=}
qt_abi=$(dpkg-query -W -f '${Provides}\n' 'libqt6core6*' |
    grep -oE 'qt6-base(-private)?-abi \(= [^)]*\)' | head -n 1)
[ -n "$qt_abi" ] || fail "no installed Qt package provides Qt's binary interface"
IFS=',' read -r -a wanted <<<"$needs"
for needed in "${wanted[@]}" fonts-liberation fonts-dejavu-core fonts-wqy-microhei "$qt_abi"; do
    needed=$(sed 's/^ *//; s/ *$//' <<<"$needed")
    case ", $depends," in *", $needed,"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done
apt-get install --simulate --no-install-recommends "$deb" >"$out/apt.txt" 2>&1 ||
    fail "the package does not install here: $(grep -v '^NOTE\|^$' "$out/apt.txt" | tail -5)"
# Recommends: Qt's Wayland platform, Qt's own texts in the player's language and its GTK
# platform theme (what makes Qt follow a GTK desktop's font and colours), each a package
# of this release.
[ "$(field Recommends)" = "qt6-wayland, qt6-translations-l10n, qt6-gtk-platformtheme" ] ||
    fail "Recommends: $(field Recommends)"
for recommended in qt6-wayland qt6-translations-l10n qt6-gtk-platformtheme; do
    apt-cache show "$recommended" >/dev/null 2>&1 || fail "no package $recommended here"
done
grep -q '^License: Expat$' "$root/usr/share/doc/varrowin/copyright" ||
    fail "the copyright file does not name the Expat (MIT) licence"

# --- The program: hardened as Debian's flags make it, and stripped
program=$root/usr/games/varrowin
headers=$(readelf -W --dynamic --program-headers --section-headers "$program")
grep -q 'GNU_RELRO' <<<"$headers" || fail "no read-only relocations"
grep -qE '\(FLAGS_1\).*NOW' <<<"$headers" || fail "not bound now"
grep -qE '\(FLAGS_1\).*PIE' <<<"$headers" || fail "not position-independent"
symbols=$(readelf -W --dyn-syms "$program")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
grep -q '_chk@' <<<"$symbols" || fail "no fortified functions"
! grep -qE ' \.(comment|note|symtab|debug_info) ' <<<"$headers" || fail "not stripped"
! grep -qF "$out" "$program" || fail "the program holds the path of the folder it was built in"

# --- lintian: every check, no tag at all (not even an informational or pedantic one)
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$deb" \
    >"$out/lintian.txt" 2>&1 || true
tags=$(grep -E '^[A-Z]: ' "$out/lintian.txt" || true)
[ -z "$tags" ] || fail "lintian: $tags"

echo "package checks passed"
