#!/usr/bin/env bash
# Every C++ source and header of the project is formatted by .clang-format.
# Prints the files that are not (run `clang-format -i` on them).
# Usage: tests/tools/check_format.sh [source-dir]   (default: the current folder)
#   -h, --help  print this and exit
# Exit 0 when every file is formatted, 1 naming those that are not, 77 (a
# skip) without clang-format.
set -eu
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    -*) echo "check_format.sh: unknown option $arg (--help lists them)" >&2; exit 2 ;;
  esac
done
root="${1:-.}"
cd "$root"
formatter=$(command -v clang-format || true)
if [ -z "$formatter" ]; then
  echo "clang-format is not installed: skipped"
  exit 77
fi
mapfile -t files < <(git ls-files 'core/*.h' 'core/*.cpp' 'app/*.h' 'app/*.cpp' 'host/*.h' 'host/*.cpp' \
  'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 2>/dev/null || find core app host tests bench -name '*.h' -o -name '*.cpp')
# One run over all files; each misformatted place is reported as a warning.
report=$("$formatter" --dry-run "${files[@]}" 2>&1 | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' | cut -d: -f1 | sort -u)
if [ -n "$report" ]; then
  printf 'not formatted (clang-format -i):\n'
  printf '  %s\n' $report
  exit 1
fi
echo "${#files[@]} files formatted"
