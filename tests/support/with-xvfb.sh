#!/usr/bin/env bash
# Runs a command against a private Xvfb server on Qt's X11 platform, then stops the
# server.
#   with-xvfb.sh <command> [arguments...]
set -uo pipefail
exec 3< <(exec Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
read -r -t 20 display <&3 || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=:$display QT_QPA_PLATFORM=xcb "$@"
