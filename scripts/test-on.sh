#!/usr/bin/env bash
# Runs the README's test command, with warnings as errors, inside a fresh minimal Debian
# system of the release named (made by debootstrap, entered by chroot), then removes that
# system again, on failure too. It proves that the set-up installs all that the suite
# needs on a machine with nothing installed.
#   scripts/test-on.sh bookworm|trixie|sid [command...]
# The command (by default scripts/test.sh with CMAKE_ARGS=-DVARROWIN_WERROR=ON) runs in
# a copy of this checkout's files at /src of that system, as root.
#   MIRROR        the Debian mirror (default http://deb.debian.org/debian)
#   CHROOT_BASE   the folder the system is made in (default /var/tmp)
#   CHROOT_DIR    a system of that release to use and keep instead of a fresh one; it is
#                 made there first when the folder is empty
# The system shares the machine's processes, network and abstract sockets: run it after
# the host's suite, not beside it (the screen-reader test's Orca runs once per user).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
release=${1:-}
case "$release" in
    bookworm | trixie | sid) shift ;;
    *) echo "usage: $0 bookworm|trixie|sid [command...]" >&2; exit 2 ;;
esac
if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=MIRROR,CHROOT_BASE,CHROOT_DIR "$0" "$release" "$@"
fi
command -v debootstrap >/dev/null || {
    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
}
mirror=${MIRROR:-http://deb.debian.org/debian}

if [ -n "${CHROOT_DIR:-}" ]; then
    root=$(realpath -m "$CHROOT_DIR")
    keep=1
    mkdir -p "$root"
else
    root=$(mktemp -d "${CHROOT_BASE:-/var/tmp}/varrowin-$release-XXXXXX")
    chmod 755 "$root"  # a system's root folder, which its own users must enter
    keep=0
fi

cleanup() {
    local status=$?
    # Every mount inside the system, deepest first: ours, and any that an interrupted
    # debootstrap left behind.
    local target
    while read -r target; do
        umount "$target" 2>/dev/null || umount -l "$target" || true
    done < <(awk -v root="$root" '$5 == root || index($5, root "/") == 1 { print $5 }' \
                 /proc/self/mountinfo | sort -r)
    if [ "$keep" -eq 0 ]; then
        # Never into a mount that is somehow still there: the host's /dev or /sys.
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ ! -x "$root/usr/bin/apt-get" ]; then
    echo "== making a minimal Debian $release system in $root"
    debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
        tail -20 "$root.debootstrap.log" >&2
        rm -f "$root.debootstrap.log"
        exit 1
    }
    rm -f "$root.debootstrap.log"
fi
# A mirror's copy of unstable may carry a Release file past its Valid-Until date.
echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99varrowin-valid-until"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

mount_in() {  # mount_in <folder inside the system> <mount arguments...>
    mkdir -p "$root$1"
    mount "${@:2}" "$root$1"
}
mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --rbind /dev
mount --make-rslave "$root/dev"
mount_in /tmp -t tmpfs -o mode=1777 tmpfs

echo "== copying the checkout into $root/src"
# A kept system keeps its build folders. Its sources are new files each time, so that
# a build there never takes an object made from other sources for up to date.
mkdir -p "$root/src"
find "$root/src" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf --one-file-system {} +
(cd "$top" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -xf - --touch -C "$root/src"

if [ $# -eq 0 ]; then
    set -- env CMAKE_ARGS=-DVARROWIN_WERROR=ON scripts/test.sh
fi
echo "== in Debian $release: $*"
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive \
    /bin/bash -c 'cd /src && exec "$@"' bash "$@"
