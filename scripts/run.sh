#!/bin/sh
# Installs what is missing, builds, and starts the terminal. Without a display
# the terminal runs inside a virtual X server.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
terminal="$build/bin/TAVIKStockPro"
# The embedded browser refuses to start its sandbox as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "no display found: running the terminal inside xvfb-run" >&2
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$terminal" "$@"
fi
exec "$terminal" "$@"
