#!/usr/bin/env bash
# Installs the Debian packages that a build needs, when they are missing.
#   scripts/deps.sh play    what building and running the game needs
#   scripts/deps.sh package that, plus what building the Debian package needs
#   scripts/deps.sh test    all of these, plus the test suite's and benchmarks' tools
#   scripts/deps.sh docs    what rendering the art and the screenshots needs
set -euo pipefail

# gettext's msgfmt compiles the message catalogues; WenQuanYi Micro Hei draws the
# Japanese and Chinese texts; Qt's catalogues give its own texts in the same languages.
play_packages=(cmake g++ make qt6-base-dev qt6-base-private-dev libxcb1-dev libwayland-dev
               qt6-wayland qt6-wayland-dev fonts-liberation fonts-dejavu-core gettext
               fonts-wqy-microhei qt6-translations-l10n)
# appstreamcli tells which AppStream the metadata is written for.
package_packages=("${play_packages[@]}" dpkg-dev file appstream)
test_packages=("${package_packages[@]}" libgtest-dev libbenchmark-dev libglib2.0-dev
               xvfb xdotool imagemagick libx11-dev libxdamage-dev libxtst-dev clang-format
               clang-tidy openbox weston
               desktop-file-utils appstream lintian mandoc
               # The template's check (scripts/update-po.sh --check) reads the window
               # designs with Python.
               python3
               # The sources of the locale the tests make for themselves (en_US.UTF-8,
               # tests/CMakeLists.txt), beneath the languages they choose by LANGUAGE.
               locales
               # A private session bus with AT-SPI, and its Python binding: the end-to-end
               # tests read what the game publishes to assistive technology through it
               # (e2e_commands), and Orca listens there (e2e_screen_reader).
               dbus-daemon at-spi2-core python3-pyatspi
               # A settings portal of the tests' own, in Python over GObject
               # (e2e_color_scheme).
               python3-gi
               orca speech-dispatcher speech-dispatcher-audio-plugins
               # Mesa's drivers, as on every desktop: the end-to-end tests check that
               # the game maps none of them, which means something only where they are.
               libgl1-mesa-dri
               # What the package recommends: Qt's GTK platform theme, which Qt takes by
               # itself on GTK desktops; the suite runs with it there.
               qt6-gtk-platformtheme)
# The desktops' own compositors and window managers, run headless by the desktop tests
# (e2e_desktop), with the tools that drive them: GNOME's shell with gsettings and dconf on
# its private bus, kwin, sway with grim and wtype (e2e_wayland_scale too), xfwm4;
# wayland-info for the protocols a compositor offers; GIO for the harness's D-Bus client;
# and two other sliding puzzles, whose start-up and memory the tests report beside the
# game's. Installed where the release has them: a desktop that is missing is skipped by
# its test, which says so.
desktop_packages=(gnome-shell dconf-service dconf-gsettings-backend libglib2.0-bin
                  kwin-wayland sway grim wtype xfwm4 xfconf wayland-utils
                  sgt-puzzles gnome-taquin)
# Plasma's Qt 6 platform theme and the Breeze style (e2e_kwin); Debian 12's Plasma 5 has
# them for Qt 5 alone, so that test skips there.
if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" != bookworm ]; then
    desktop_packages+=(plasma-integration kde-style-breeze)
fi
# Rendering the art (resources/art/render.sh) and the screenshots (scripts/screenshots.sh,
# which builds the end-to-end harness's layout tool, and so configures the test suite).
docs_packages=("${play_packages[@]}" librsvg2-bin imagemagick python3 xvfb xdotool openbox
               x11-xserver-utils x11-utils libgtest-dev libx11-dev libxdamage-dev libxtst-dev)

case "${1:-}" in
    play) wanted=("${play_packages[@]}") ;;
    package) wanted=("${package_packages[@]}") ;;
    test) wanted=("${test_packages[@]}" "${desktop_packages[@]}") ;;
    docs) wanted=("${docs_packages[@]}") ;;
    *) echo "usage: $0 play|package|test|docs" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update -q
# Of the optional desktops' packages, those this release has.
available=()
for package in "${missing[@]}"; do
    if [[ " ${desktop_packages[*]} " == *" $package "* ]]; then
        candidate=$(apt-cache policy "$package" 2>/dev/null | sed -n 's/^ *Candidate: //p')
        if [ -z "$candidate" ] || [ "$candidate" = "(none)" ]; then
            echo "Not in this release, left out: $package"
            continue
        fi
    fi
    available+=("$package")
done
missing=("${available[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
