#!/bin/bash
# Installs what is missing, builds, starts the back office on this machine
# (simulated exchange, demo clock) and then the terminal against it. The
# back office stops when the terminal exits. Without a display the terminal
# runs inside a virtual X server.
#
# BUILD_DIR overrides the build directory; BACKOFFICE_DATA_DIR the back
# office's data directory (default: its own per-user directory, so
# accounts and watch-lists survive a restart). Arguments go to the terminal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

terminal="$build/bin/TAVIKStockPro"
backoffice="$build/bin/backoffice"
log_dir=$(mktemp -d "${TMPDIR:-/tmp}/terminal-run.XXXXXX")
server_log="$log_dir/backoffice.log"

server_args=(serve --host 127.0.0.1 --port 0 --quote-url "sim://local?seed=1&clock=demo")
[ -n "${BACKOFFICE_DATA_DIR:-}" ] && server_args+=(--data-dir "$BACKOFFICE_DATA_DIR")
"$backoffice" "${server_args[@]}" >"$server_log" 2>&1 &
server_pid=$!
stop_server() {
    if kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
}
trap stop_server EXIT
trap 'exit 130' INT TERM

# The back office picks a free port and names its address on its first line.
base_url=""
for _ in $(seq 1 300); do
    base_url=$(sed -n 's/.*listening on \(http:\/\/[^ ]*\).*/\1/p' "$server_log" | head -n 1)
    [ -n "$base_url" ] && break
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "the back office did not start:" >&2
        cat "$server_log" >&2
        exit 1
    fi
    sleep 0.1
done
if [ -z "$base_url" ]; then
    echo "the back office did not report its address in time; see $server_log" >&2
    exit 1
fi

# Wait until it answers HTTP.
host_port=${base_url#http://}
port=${host_port##*:}
health_ok() {
    exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
    printf 'GET /health HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
    local status
    IFS= read -r status <&3 || status=""
    exec 3<&- 3>&-
    [[ "$status" == *" 200 "* ]]
}
answered=0
for _ in $(seq 1 300); do
    if health_ok 2>/dev/null; then
        answered=1
        break
    fi
    sleep 0.1
done
if [ "$answered" -ne 1 ]; then
    echo "the back office at $base_url does not answer; see $server_log" >&2
    exit 1
fi
echo "back office: $base_url (log: $server_log)" >&2

# The embedded browser refuses to start its sandbox as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export TERMINAL_CONTROL_URL="$base_url/v3clientcontrol"
terminal_args=("$@")
# The terminal runs in a process group of its own (with xvfb-run and its X
# server when there is no display), so a stop request for this script can
# stop all of it; the back office follows when the terminal has gone.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "no display found: running the terminal inside xvfb-run" >&2
    setsid xvfb-run -a -s "-screen 0 1920x1080x24" "$terminal" "${terminal_args[@]}" &
else
    setsid "$terminal" "${terminal_args[@]}" &
fi
terminal_pid=$!
trap 'kill -TERM -- "-$terminal_pid" 2>/dev/null || kill -TERM "$terminal_pid" 2>/dev/null || true' INT TERM
status=0
wait "$terminal_pid" || status=$?
while kill -0 "$terminal_pid" 2>/dev/null; do
    wait "$terminal_pid" || status=$?
done
exit "$status"
