#!/bin/sh
# Installs what is missing, builds, and runs every test suite headless.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software TZ=Asia/Shanghai
ctest --output-on-failure --parallel "$(nproc)" "$@"
