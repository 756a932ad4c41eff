#!/usr/bin/env bash
# Configures and builds the project. Usage: scripts/build.sh [--asan] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
ASAN=OFF
if [ "${1:-}" = "--asan" ]; then ASAN=ON; shift; fi
BUILD_DIR="${1:-build}"
[ "$ASAN" = ON ] && [ -z "${1:-}" ] && BUILD_DIR=build-asan
WERROR=OFF
[ -n "${CI:-}" ] && WERROR=ON
JOBS="${JOBS:-$(nproc)}"
# Cache hits across clones of the project (CI builds a fresh clone).
export CCACHE_BASEDIR="$(pwd)"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMEZALO_ASAN="$ASAN" -DMEZALO_WERROR="$WERROR" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
