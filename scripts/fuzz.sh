#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on
# its seed corpus. Fails when a target crashes, leaks or trips a sanitizer.
# Usage: scripts/fuzz.sh [--build-only | seconds]
#   seconds       how long each target runs (20 by default); as many run at
#                 once as there are jobs
#   --build-only  build the targets and stop
#   -h, --help    print this and exit
# The build is in build-fuzz/; JOBS sets its parallel jobs (at most 3 by
# default). A failing input is kept under build-fuzz/<target>-*.
set -euo pipefail
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
SECONDS_PER_TARGET=20
BUILD_ONLY=0
case "$#:${1:-}" in
  0:) ;;
  1:-h | 1:--help) usage; exit 0 ;;
  1:--build-only) BUILD_ONLY=1 ;;
  1:-*) echo "fuzz.sh: unknown option $1 (--help lists them)" >&2; exit 2 ;;
  1:*[!0-9]* | 1:) echo "fuzz.sh: the seconds per target are a whole number, not $1" >&2; exit 2 ;;
  1:*) SECONDS_PER_TARGET="$1" ;;
  *) echo "fuzz.sh: one argument at most, the seconds per target (--help)" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
BUILD_DIR=build-fuzz
# At most 3 compile jobs: the machine is shared and CI has 2 cores.
JOBS="${JOBS:-$(( $(nproc) < 3 ? $(nproc) : 3 ))}"
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros  # precompiled headers
command -v clang++-19 >/dev/null || bash scripts/deps.sh
# Warnings are errors under CI, as in the other builds (scripts/build.sh).
WERROR=OFF
[ -n "${CI:-}" ] && WERROR=ON
# The archiver is binutils' (no LTO here): the same on every machine, whatever
# other LLVM versions lie about.
CC=clang-19 CXX=clang++-19 cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_AR=/usr/bin/ar -DCMAKE_RANLIB=/usr/bin/ranlib -DCMAKE_CXX_COMPILER_AR=/usr/bin/ar \
  -DCMAKE_CXX_COMPILER_RANLIB=/usr/bin/ranlib -DCMAKE_C_COMPILER_AR=/usr/bin/ar -DCMAKE_C_COMPILER_RANLIB=/usr/bin/ranlib \
  -DMEZALO_FUZZ=ON -DMEZALO_WERROR="$WERROR" -DMEZALO_BUILD_TESTS=OFF -DMEZALO_BUILD_BENCH=OFF -DMEZALO_DEBUG_INFO=lines >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
[ "$BUILD_ONLY" = 1 ] && exit 0
export QT_QPA_PLATFORM=offscreen TZ=Asia/Tehran
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The targets run side by side, as many at once as there are jobs; each
# one's lines are printed when it ends.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fuzz_one() {
  local name="$1" work="$scratch/$1" status=0
  mkdir -p "$work/new"
  # New inputs go to a scratch folder; the seeds stay as committed.
  "$BUILD_DIR/tests/fuzz/$name" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$BUILD_DIR/$name-" -print_final_stats=1 "$work/new" "tests/fuzz/corpus/$name" \
    >"$work/log" 2>&1 || status=$?
  echo "$status" >"$work/status"
}
names=()
for src in tests/fuzz/*_fuzz.cpp; do names+=("$(basename "$src" .cpp)"); done
running=0
for name in "${names[@]}"; do
  echo "== $name: ${SECONDS_PER_TARGET}s"
  fuzz_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then wait -n || true; running=$((running - 1)); fi
done
wait
failed=0
for name in "${names[@]}"; do
  status=$(cat "$scratch/$name/status")
  echo "== $name"
  grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)" "$scratch/$name/log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$scratch/$name/log" >&2
    echo "$name failed (exit $status); the input is under $BUILD_DIR/$name-*" >&2
    failed=1
  fi
done
exit "$failed"
