#!/usr/bin/env bash
# Builds the Debian package of the game the way a Debian build does: the program alone,
# compiled with Debian's flags (dpkg-buildflags, all hardening: stack protector, fortify,
# relro, bindnow, PIE), installed in /usr/games, stripped; time stamps from
# SOURCE_DATE_EPOCH, which defaults to the date of the package's changelog. The same
# commit gives the same package, byte for byte, in whatever folder it is built.
#   scripts/package.sh [build folder]     default: build-package
# Prints the package's path on the last line.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-package}
"$top/scripts/deps.sh" package
mkdir -p "$build"
build=$(cd "$build" && pwd)

# dpkg-buildflags maps the folder it runs in to "." in file names; the build folder
# gets a fixed name of its own, so that neither folder's path reaches the program.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(cd "$top" && dpkg-buildflags --get CPPFLAGS) $(cd "$top" && dpkg-buildflags --get CXXFLAGS)"
cxxflags="$cxxflags -ffile-prefix-map=$build=build"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The flags reach the compiler from the configure step alone: a build folder made
# before with other flags keeps them, so each package build configures afresh.
rm -f "$build/CMakeCache.txt"
CXXFLAGS=$cxxflags LDFLAGS=$ldflags \
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_BINDIR=games \
          -DVARROWIN_TESTS=OFF -DVARROWIN_BENCH=OFF >/dev/null
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$build/packaging/changelog" -S Timestamp)
fi
export SOURCE_DATE_EPOCH
cmake --build "$build" --parallel "$(nproc)" --target varrowin >/dev/null
rm -rf "$build/package"
# CPack writes the package's outer archive with the modes its files get from the umask.
umask 022
(cd "$build" && cpack -G DEB -B "$build/package" >"$build/cpack.log" 2>&1) ||
    { cat "$build/cpack.log" >&2; exit 1; }
ls "$build"/package/varrowin_*.deb
