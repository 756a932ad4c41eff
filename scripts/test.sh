#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Usage: scripts/test.sh [--asan | --ci]
#   --asan      the sanitizer build of the library, its tests and the stand-in
#   --ci        what CI builds and runs: everything under the sanitizers
#   -h, --help  print this and exit
# Without an option, the regular build in build/. The builds are those of
# scripts/build.sh; JOBS sets the parallel jobs of the build and of ctest
# (all processors by default).
set -euo pipefail
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
BUILD_DIR=build
for arg in "$@"; do
  case "$arg" in
    --asan) BUILD_DIR=build-asan ;;
    --ci) BUILD_DIR=build-ci ;;
    -h | --help) usage; exit 0 ;;
    *) echo "test.sh: unknown option $arg (--help lists them)" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
# One "cpu" slot per job for the tests that compute; the real-time suites
# (label "realtime"), which mostly wait, run beside them on no slot, so up to
# four of them more than the jobs run at once.
jobs="${JOBS:-$(nproc)}"
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "0", "slots": %d}]}]}\n' "$jobs" \
  >ctest_resources.json
ctest --output-on-failure -j "$((jobs + 4))" --resource-spec-file ctest_resources.json --timeout 600
