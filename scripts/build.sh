#!/bin/sh
# Configures and builds everything into ./build (override with BUILD_DIR).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
# The compiler cache keys on paths relative to the checkout, so clones and
# work trees in other folders share it.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
gen=""
command -v ninja >/dev/null 2>&1 && gen="-G Ninja"
if [ ! -f "$build/CMakeCache.txt" ]; then
    # shellcheck disable=SC2086
    cmake -S "$root" -B "$build" $gen -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" "$@"
