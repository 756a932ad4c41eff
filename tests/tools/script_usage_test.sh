#!/usr/bin/env bash
# Every script a person starts (.ci/run, scripts/*.sh, tests/tools/*.sh and
# *.py) answers --help and -h with its usage (exit 0, a "Usage:" line naming
# the script) and refuses a made-up option (exit 2, saying why on stderr),
# both before it does anything: each runs on a copy of the scripts in a
# scratch tree, with the programs that install, build, start services or
# write replaced by stand-ins that note their call. A call noted, a file
# written in the tree, or a run longer than 20 s fails the script's case.
# Usage: tests/tools/script_usage_test.sh [source-dir]   (default: the current folder)
#   -h, --help  print this and exit
set -u
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    -*) echo "script_usage_test.sh: unknown option $arg (--help lists them)" >&2; exit 2 ;;
  esac
done
root="$(cd "${1:-.}" && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cd "$root"
scripts=(.ci/run scripts/*.sh tests/tools/*.sh tests/tools/*.py)
tree="$scratch/tree"
for s in "${scripts[@]}"; do
  mkdir -p "$tree/$(dirname "$s")"
  cp "$s" "$tree/$s"
done

# What a script may not start while it only answers: each stand-in notes
# its name and fails.
stubs="$scratch/bin"
calls="$scratch/calls"
mkdir -p "$stubs"
for prog in apt-get apt dpkg dpkg-query sudo cmake ninja ctest make ccache c++ g++ gcc cc clang++-19 clang-19 \
  x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres cupsd lpadmin lpstat lp dbus-run-session \
  gnome-keyring-daemon xvfb-run Xvfb setpriv git clang-format curl wget rm mkdir cp mv ln touch tee chmod; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 97\n' "$prog" "$calls" >"$stubs/$prog"
  chmod +x "$stubs/$prog"
done
# A temporary folder asked for is noted too, and given inside the scratch
# folder, so that a script going on regardless never acts on "/".
mkdir -p "$scratch/temp"
printf '#!/bin/sh\necho "mktemp $*" >>"%s"\nexec %s -d -p "%s"\n' "$calls" "$(command -v mktemp)" "$scratch/temp" \
  >"$stubs/mktemp"
chmod +x "$stubs/mktemp"

listing() { (cd "$tree" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
fail=0
bad() {
  echo "FAILED: $1"
  [ -n "${2:-}" ] && sed 's/^/  | /' <<<"$2" | head -n 20
  fail=1
}
run() {  # script, arguments...: sets out, err, status
  local s="$1"; shift
  local runner=bash
  [[ "$s" == *.py ]] && runner=python3
  : >"$calls"
  (cd "$tree" && PATH="$stubs:$PATH" CI= timeout 20 "$runner" "$s" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null)
  status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
after_run() {  # what ran
  if [ -s "$calls" ]; then bad "$1 started $(head -n 3 "$calls" | tr '\n' ';')"; fi
  local now
  now=$(listing)
  if [ "$now" != "$before" ]; then
    bad "$1 changed its tree" "$(diff <(echo "$before") <(echo "$now"))"
    rm -rf "$tree" && mkdir -p "$tree"
    for s in "${scripts[@]}"; do mkdir -p "$tree/$(dirname "$s")" && cp -p "$root/$s" "$tree/$s"; done
    before=$(listing)
  fi
}

for s in "${scripts[@]}"; do
  name=$(basename "$s")
  failed_before="$fail"
  fail=0
  run "$s" --help
  help_out="$out"
  if [ "$status" -ne 0 ]; then bad "$s --help: exit $status" "$err"
  elif ! grep -Eiq "^ *usage: .*$name" <<<"$out"; then bad "$s --help prints no \"Usage:\" line naming $name" "$out"
  fi
  after_run "$s --help"

  run "$s" -h
  if [ "$status" -ne 0 ]; then bad "$s -h: exit $status" "$err"
  elif [ "$out" != "$help_out" ]; then bad "$s -h prints other than --help" "$out"
  fi
  after_run "$s -h"

  run "$s" --no-such-option-here
  if [ "$status" -ne 2 ]; then bad "$s --no-such-option-here: exit $status, not 2" "$out$err"
  elif [ -z "$err" ]; then bad "$s --no-such-option-here: refused without a word on stderr"
  fi
  after_run "$s --no-such-option-here"
  [ "$fail" = 0 ] && echo "ok: $s"
  [ "$failed_before" = 0 ] || fail=1
done
[ "$fail" = 0 ] && echo "${#scripts[@]} scripts answer --help and -h and refuse an unknown option"
exit "$fail"
