#!/bin/sh
# Starts the back office on loopback in the background (unless the one this
# script started earlier still runs) and prints the client-control address
# for the terminal: export it as TERMINAL_CONTROL_URL.
#
#   server/start-backoffice.sh          start (or reuse) and print the address
#   server/start-backoffice.sh stop     stop the one this script started
#
# BUILD_DIR (default ./build), BACKOFFICE_PORT (8600), BACKOFFICE_DATA_DIR
# (~/.local/share/tavik-backoffice) and BACKOFFICE_OPTIONS (extra serve
# options) adjust it. The server must be built (scripts/build.sh).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
port=${BACKOFFICE_PORT:-8600}
data=${BACKOFFICE_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/tavik-backoffice}
exe="$build/bin/backoffice"
pidfile="$data/backoffice.pid"
log="$data/backoffice.log"
control="http://127.0.0.1:$port/v3clientcontrol"

running() {
    [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

if [ "${1:-}" = "stop" ]; then
    if running; then
        kill "$(cat "$pidfile")"
        rm -f "$pidfile"
        echo "back office stopped" >&2
    fi
    exit 0
fi

if running; then
    echo "$control"
    exit 0
fi
if [ ! -x "$exe" ]; then
    echo "back office not built: run scripts/build.sh first" >&2
    exit 1
fi
mkdir -p "$data"
# shellcheck disable=SC2086
nohup "$exe" serve --host 127.0.0.1 --port "$port" --data-dir "$data" ${BACKOFFICE_OPTIONS:-} >"$log" 2>&1 &
echo $! >"$pidfile"
# Ready once it reports its address; give up after 30 s.
tries=0
while ! grep -q "listening on" "$log" 2>/dev/null; do
    if ! running; then
        echo "back office failed to start:" >&2
        tail -n 20 "$log" >&2
        rm -f "$pidfile"
        exit 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ]; then
        echo "back office did not come up within 30 s; see $log" >&2
        exit 1
    fi
    sleep 0.1
done
echo "$control"
