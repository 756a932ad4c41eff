#!/usr/bin/env bash
# Checks that scripts/deps.sh installs everything a build used: each file the
# configure step read (CMake package files, the libraries and programs in the
# cache, the pkg-config files), each header and library a finished build
# compiled against, and each program the scripts and tests call must belong
# to a package that deps.sh names or that one of those depends on, however
# deep. A green build on a machine that happened to have a package can then
# no longer hide a missing install step.
#
# Usage: scripts/check_deps.sh [build-dir ...]   (default: build)
#   -h, --help  print this and exit
# Exit 0 when whole; 1 naming each package that deps.sh does not bring in;
# 2 on an unknown option or a folder that was not configured.
set -euo pipefail
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    -*) echo "check_deps.sh: unknown option $arg (--help lists them)" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build

# Programs the scripts and tests start by name (beside the compilers and
# tools the cache records).
PROGRAMS=(bash cmake ninja ccache pkg-config git clang-format xvfb-run xauth Xvfb dbus-run-session setpriv
  gnome-keyring-daemon cupsd lpadmin lp pdftotext pdfinfo pdffonts pdftoppm zbarimg python3)
OPTIONAL_PROGRAMS=(clang-19 clang++-19 x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-gcc-posix
  x86_64-w64-mingw32-windres x86_64-w64-mingw32-objdump)

declare -A wanted=()
for p in $(bash scripts/deps.sh --list); do wanted[$p]=1; done

# The closure of the named packages over Depends and Pre-Depends, taking
# whichever alternative is installed and resolving virtual packages through
# the installed packages' Provides.
declare -A installed=() provider=() essential=() depends_of=()
while IFS='|' read -r pkg status ess provides depends predepends; do
  [ "$status" = installed ] || continue
  installed[$pkg]=1
  depends_of[$pkg]="$depends, $predepends"
  # Essential packages are on every Debian system.
  [ "$ess" = yes ] && essential[$pkg]=1
  IFS=',' read -ra provs <<<"$provides"
  for v in "${provs[@]}"; do
    v="${v%%(*}"; v="${v// /}"
    [ -n "$v" ] && provider[$v]="$pkg"
  done
done < <(dpkg-query -W -f='${Package}|${db:Status-Status}|${Essential}|${Provides}|${Depends}|${Pre-Depends}\n')

declare -A closure=()
queue=("${!wanted[@]}" "${!essential[@]}")
next=0
while [ "$next" -lt ${#queue[@]} ]; do
  pkg="${queue[$next]}"; next=$((next + 1))
  [ -n "${closure[$pkg]:-}" ] && continue
  closure[$pkg]=1
  [ -n "${installed[$pkg]:-}" ] || continue
  IFS=',' read -ra items <<<"${depends_of[$pkg]}"
  for item in "${items[@]}"; do
    IFS='|' read -ra alts <<<"$item"
    chosen=""
    for alt in "${alts[@]}"; do
      name="${alt%%(*}"; name="${name// /}"; name="${name%%:*}"
      [ -n "$name" ] || continue
      if [ -n "${installed[$name]:-}" ]; then chosen="$name"; break; fi
      if [ -n "${provider[$name]:-}" ]; then chosen="${provider[$name]}"; break; fi
    done
    [ -n "$chosen" ] && [ -z "${closure[$chosen]:-}" ] && queue+=("$chosen")
  done
done

# The files and programs used.
files=()
for dir in "$@"; do
  cache="$dir/CMakeCache.txt"
  if [ ! -f "$cache" ]; then echo "check_deps: no $cache (configure first)" >&2; exit 2; fi
  # The project's own files (its sources and the build folder) are no package's.
  source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  build_dir=$(cd "$dir" && pwd)
  own() { [[ "$1" == "$source_dir"/* || "$1" == "$build_dir"/* || "$1" == "$(pwd)"/* ]]; }
  # Every CMake file the configure step read: ninja re-runs CMake when one changes.
  if [ -f "$dir/build.ninja" ]; then
    while read -r f; do files+=("$f"); done < <(
      awk '/^build build.ninja:/,/^$/' "$dir/build.ninja" | tr ' ' '\n' | grep '^/' | grep -v "^$(pwd)/" |
        grep -v "^$source_dir/" | grep -v "^$build_dir/")
  fi
  # Libraries, headers and programs the cache found. CMake also looks up
  # binary tools it never runs in a build (the linker is the compiler driver
  # here; addr2line, nm, objcopy, objdump, readelf, strip only get noted):
  # whatever it finds of those on the machine is not a dependency.
  while IFS='=' read -r key value; do
    case "${key%%:*}" in
      CMAKE_ADDR2LINE | CMAKE_LINKER | CMAKE_NM | CMAKE_OBJCOPY | CMAKE_OBJDUMP | CMAKE_READELF | CMAKE_STRIP | \
        CMAKE_DLLTOOL | CMAKE_MT) continue ;;
    esac
    [ -e "$value" ] && ! own "$value" && files+=("$value")
  done < <(grep -E '^[A-Za-z0-9_]+:FILEPATH=/' "$cache" | grep -v NOTFOUND)
  # The pkg-config modules the configure step asked for, and what they require.
  while read -r module; do
    while read -r m; do
      pc=$(pkg-config --path "$m" 2>/dev/null || true)
      [ -n "$pc" ] && files+=("$pc")
    done < <({ echo "$module"; pkg-config --print-requires --print-requires-private "$module" 2>/dev/null; } |
             awk '{print $1}' | sort -u)
  done < <(sed -n 's/^__pkg_config_arguments_[A-Za-z0-9_]*:INTERNAL=//p' "$cache" | tr ';' '\n' |
           grep -vE '^(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH)$')
  # A finished build: every system header it compiled against and every
  # system library it linked.
  if [ -f "$dir/.ninja_deps" ]; then
    while read -r f; do files+=("$f"); done < <(
      ninja -C "$dir" -t deps 2>/dev/null | awk '$1 ~ /^\// {print $1}' | grep -v "^$(pwd)/" |
        grep -v "^$source_dir/" | grep -v "^$build_dir/" | sort -u)
    while read -r f; do files+=("$f"); done < <(
      grep -ho '/usr/lib/[^ ]*\.so[^ ]*' "$dir/build.ninja" 2>/dev/null | sort -u)
  fi
done
for prog in "${PROGRAMS[@]}"; do
  path=$(command -v "$prog" || true)
  if [ -z "$path" ]; then echo "check_deps: program $prog is not installed" >&2; missing_prog=1; continue; fi
  files+=("$path")
done
for prog in "${OPTIONAL_PROGRAMS[@]}"; do
  path=$(command -v "$prog" || true)
  [ -n "$path" ] && files+=("$path")
done

# Owner packages, found in one pass: dpkg -S on each path, then on the paths
# it did not know with their links resolved (alternatives, /usr/bin/c++) and
# under their pre-merge names (/usr/bin/bash is /bin/bash to dpkg).
mapfile -t uniq_files < <(printf '%s\n' "${files[@]}" | sort -u)
declare -A pkg_of=()
lookup() {
  [ $# -gt 0 ] || return 0
  while IFS= read -r line; do
    case "$line" in diversion*) continue ;; esac
    local pkgs="${line%%: /*}" path="/${line#*: /}"
    pkg_of[$path]="${pkgs%%[:,]*}"
  done < <(dpkg-query -S "$@" 2>/dev/null || true)
}
lookup "${uniq_files[@]}"
declare -A alias_of=()
retry=()
for f in "${uniq_files[@]}"; do
  [ -n "${pkg_of[$f]:-}" ] && continue
  real=$(readlink -f "$f" 2>/dev/null || echo "$f")
  for cand in "$real" "${f#/usr}" "${real#/usr}"; do
    [ "$cand" = "$f" ] && continue
    alias_of[$cand]+="$f "
    retry+=("$cand")
  done
done
[ ${#retry[@]} -gt 0 ] && lookup $(printf '%s\n' "${retry[@]}" | sort -u)
for cand in "${!alias_of[@]}"; do
  [ -n "${pkg_of[$cand]:-}" ] || continue
  for f in ${alias_of[$cand]}; do pkg_of[$f]="${pkg_of[$f]:-${pkg_of[$cand]}}"; done
done
declare -A needed=() owner_of=()
unowned=()
for f in "${uniq_files[@]}"; do
  pkg="${pkg_of[$f]:-}"
  if [ -z "$pkg" ]; then unowned+=("$f"); continue; fi
  needed[$pkg]=1
  owner_of[$pkg]="${owner_of[$pkg]:-$f}"
done

status=0
[ -n "${missing_prog:-}" ] && status=1
for pkg in $(printf '%s\n' "${!needed[@]}" | sort); do
  if [ -z "${closure[$pkg]:-}" ]; then
    echo "check_deps: package $pkg is used (${owner_of[$pkg]}) but scripts/deps.sh does not install it" >&2
    status=1
  fi
done
# Files of no package: the build reached outside the system's packages.
for f in "${unowned[@]}"; do
  case "$f" in
    /usr/share/cmake-*/Modules/*|/usr/lib/x86_64-linux-gnu/*.so*) ;;
    *) echo "check_deps: $f belongs to no package" >&2 ;;
  esac
done
if [ "$status" -eq 0 ]; then
  echo "check_deps: ${#needed[@]} packages used, all installed by scripts/deps.sh"
fi
exit "$status"
