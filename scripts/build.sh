#!/usr/bin/env bash
# Configures and builds the project.
# Usage: scripts/build.sh [--asan | --ci] [--configure-only] [build-dir]
#   --asan            address and undefined-behaviour sanitizers, in build-asan/
#                     by default; the library, its tests and the stand-in only
#   --ci              what CI builds, in build-ci/ by default: the library, the
#                     module, the host and every test (the widget tests too)
#                     under address and undefined-behaviour sanitizers, with
#                     line tables only for debug information (enough for the
#                     sanitizers' stack traces); the benchmarks are left to the
#                     regular build (this script without an option), where
#                     they are timed
#   --configure-only  stop after the configure step
#   -h, --help        print this and exit
# JOBS sets the parallel compile jobs (all processors by default); CI=1 makes
# warnings errors.
set -euo pipefail
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
ASAN=OFF
APP=ON
BENCH=ON
DEBUG_INFO=full
DEFAULT_DIR=build
CONFIGURE_ONLY=0
BUILD_DIR=""
for arg in "$@"; do
  case "$arg" in
    --asan) ASAN=ON APP=OFF BENCH=OFF DEFAULT_DIR=build-asan ;;
    --ci) ASAN=ON APP=ON BENCH=OFF DEBUG_INFO=lines DEFAULT_DIR=build-ci ;;
    --configure-only) CONFIGURE_ONLY=1 ;;
    -h | --help) usage; exit 0 ;;
    -*) echo "build.sh: unknown option $arg (--help lists them)" >&2; exit 2 ;;
    *) BUILD_DIR="$arg" ;;
  esac
done
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-$DEFAULT_DIR}"
WERROR=OFF
[ -n "${CI:-}" ] && WERROR=ON
JOBS="${JOBS:-$(nproc)}"
# Cache hits across clones of the project (CI builds a fresh clone).
export CCACHE_BASEDIR="$(pwd)"
export CCACHE_NOHASHDIR=1
# The targets use precompiled headers, which the cache takes only with this.
export CCACHE_SLOPPINESS=pch_defines,time_macros
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEZALO_DEBUG_INFO="$DEBUG_INFO" \
  -DMEZALO_ASAN="$ASAN" -DMEZALO_WERROR="$WERROR" -DMEZALO_BUILD_APP="$APP" -DMEZALO_BUILD_BENCH="$BENCH" >/dev/null
[ "$CONFIGURE_ONLY" = 1 ] && exit 0
cmake --build "$BUILD_DIR" -j "$JOBS"
