#!/bin/sh
# Heartbeat load with wrk against the real server program: starts it on a
# free loopback port with a temporary database, logs in SESSIONS users,
# runs wrk for DURATION with CONNECTIONS connections, and stops the server.
#   bench/server/wrk-heartbeat.sh [SESSIONS] [CONNECTIONS] [DURATION]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${BUILD_DIR:-$root/build}/bin/backoffice
sessions=${1:-300}
connections=${2:-256}
duration=${3:-15s}
dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT

"$exe" serve --port 0 --data-dir "$dir" --universe static --threads $((connections + 32)) --no-demo >"$dir/log" 2>&1 &
pid=$!
while ! grep -q "listening on" "$dir/log"; do sleep 0.1; done
port=$(sed -n 's/.*(port \([0-9]*\)).*/\1/p' "$dir/log")

i=0
while [ "$i" -lt "$sessions" ]; do
    echo "pw$i" | "$exe" user-add "load$i" --password-stdin --data-dir "$dir" --pbkdf2-iterations 1000 >/dev/null
    curl -s -d "username=load$i&password=pw$i" "http://127.0.0.1:$port/api/login" |
        grep -o '"sid":"[0-9a-f]*"' | cut -d'"' -f4 >>"$dir/tokens"
    i=$((i + 1))
done
echo "$(wc -l <"$dir/tokens") sessions logged in; wrk: $connections connections, $duration" >&2
TOKENS="$dir/tokens" wrk -t2 -c"$connections" -d"$duration" -s "$root/bench/server/wrk-heartbeat.lua" \
    "http://127.0.0.1:$port"
