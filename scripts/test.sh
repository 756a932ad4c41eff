#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Usage: scripts/test.sh [--asan | --ci]   (the builds of scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=build
case "${1:-}" in
  --asan) BUILD_DIR=build-asan ;;
  --ci) BUILD_DIR=build-ci ;;
esac
bash scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
