#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on
# its seed corpus. Fails when a target crashes, leaks or trips a sanitizer.
# Usage: scripts/fuzz.sh [seconds per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-20}"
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
export QT_QPA_PLATFORM=offscreen TZ=Asia/Tehran
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for src in tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  work=$(mktemp -d)
  echo "== $name: ${SECONDS_PER_TARGET}s"
  # New inputs go to a scratch folder; the seeds stay as committed.
  status=0
  "$BUILD_DIR/tests/fuzz/$name" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$BUILD_DIR/$name-" -print_final_stats=1 "$work" "tests/fuzz/corpus/$name" \
    >"$work.log" 2>&1 || status=$?
  grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)" "$work.log" || true
  [ "$status" -ne 0 ] && tail -n 60 "$work.log" >&2
  rm -f "$work.log"
  rm -rf "$work"
  if [ "$status" -ne 0 ]; then
    echo "$name failed (exit $status); the input is under $BUILD_DIR/$name-*" >&2
    exit 1
  fi
done
