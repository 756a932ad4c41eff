#!/usr/bin/env bash
# The host program must still compile for Windows: build its sources with
# Debian's MinGW cross-compiler (skipped when the compiler is not installed).
set -eu
root="${1:-.}"
cxx=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++ || true)
if [ -z "$cxx" ]; then
  echo "MinGW cross-compiler not installed: skipped"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for src in "$root"/host/*.cpp; do
  "$cxx" -std=c++20 -Wall -Wextra -Werror -I"$root/app" -c "$src" -o "$out/$(basename "$src").o"
done
echo "host sources compile for Windows"
