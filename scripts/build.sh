#!/usr/bin/env bash
# Configures and builds the project.
# Usage: scripts/build.sh [--asan] [--configure-only] [build-dir]
#   --asan            address and undefined-behaviour sanitizers, in build-asan/
#                     by default; the library, its tests and the stand-in only
#                     (the widget tests run once, in the regular build)
#   --configure-only  stop after the configure step
set -euo pipefail
cd "$(dirname "$0")/.."
ASAN=OFF
CONFIGURE_ONLY=0
BUILD_DIR=""
for arg in "$@"; do
  case "$arg" in
    --asan) ASAN=ON ;;
    --configure-only) CONFIGURE_ONLY=1 ;;
    *) BUILD_DIR="$arg" ;;
  esac
done
if [ -z "$BUILD_DIR" ]; then
  BUILD_DIR=build
  [ "$ASAN" = ON ] && BUILD_DIR=build-asan
fi
WERROR=OFF
[ -n "${CI:-}" ] && WERROR=ON
APP=ON
[ "$ASAN" = ON ] && APP=OFF
JOBS="${JOBS:-$(nproc)}"
# Cache hits across clones of the project (CI builds a fresh clone).
export CCACHE_BASEDIR="$(pwd)"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMEZALO_ASAN="$ASAN" -DMEZALO_WERROR="$WERROR" -DMEZALO_BUILD_APP="$APP" -DMEZALO_BUILD_BENCH="$APP" >/dev/null
[ "$CONFIGURE_ONLY" = 1 ] && exit 0
cmake --build "$BUILD_DIR" -j "$JOBS"
