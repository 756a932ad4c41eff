#!/usr/bin/env bash
# Cross-builds the host program and its stub module for 64-bit Windows with
# Debian's MinGW-w64 (C++23, warnings as errors, the resource script through
# windres), then checks both PE files: the executable is a 64-bit GUI program
# that imports only system DLLs (no MinGW runtime, no application module) and
# carries its manifest, icon and version block; the stub module exports the
# engine interface.
#
# Usage: tests/tools/host_windows_build.sh [source-dir [build-dir]]
#   source-dir  the project (default: the current folder)
#   build-dir   where it builds (default: <source-dir>/build/host-windows)
#   -h, --help  print this and exit
# Skipped (77) without the cross-compiler, except under CI=true, where that
# is a failure. JOBS sets the parallel jobs (2 by default).
set -euo pipefail
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    -*) echo "host_windows_build.sh: unknown option $arg (--help lists them)" >&2; exit 2 ;;
  esac
done
root="$(cd "${1:-.}" && pwd)"
build="${2:-$root/build/host-windows}"
prefix=x86_64-w64-mingw32
for tool in "$prefix-g++-posix" "$prefix-windres" "$prefix-objdump"; do
  if ! command -v "$tool" >/dev/null; then
    if [ "${CI:-}" = true ]; then
      echo "FAIL: $tool is not installed (scripts/deps.sh installs g++-mingw-w64-x86-64-posix)"
      exit 1
    fi
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DMEZALO_HOST_ONLY=ON \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >/dev/null
cmake --build "$build" -j "${JOBS:-2}"

exe="$build/host/mezalo_vendor.exe"
module="$build/host/data/app.so"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
expect() {  # expect <text> <pattern> <what>
  grep -qE -- "$2" <<<"$1" || fail "$3"
}

for file in "$exe" "$module"; do
  [ -f "$file" ] || { fail "$file was not built"; continue; }
  headers=$("$prefix-objdump" -p "$file")
  expect "$headers" 'file format pei-x86-64' "$(basename "$file") is not PE32+ for x86-64"
  expect "$headers" '^Magic[[:space:]]+020b' "$(basename "$file") has no PE32+ optional header"
done

headers=$("$prefix-objdump" -p "$exe")
expect "$headers" '^Subsystem[[:space:]]+00000002' "mezalo_vendor.exe is not a GUI program"
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
echo "mezalo_vendor.exe imports: $(tr '\n' ' ' <<<"$imports")"
for dll in kernel32 user32 ole32 shell32 advapi32 dwmapi msvcrt; do
  grep -qx "$dll.dll" <<<"$imports" || fail "mezalo_vendor.exe does not import $dll.dll"
done
for dll in app.so libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  grep -qx "$dll" <<<"$imports" && fail "mezalo_vendor.exe imports $dll"
done

resources=$("$prefix-windres" -i "$exe" -O rc)
# The manifest comes back as rc strings, its quotes doubled.
expect "$resources" 'level="+asInvoker"+' "the manifest does not ask for asInvoker"
expect "$resources" 'uiAccess="+false"+' "the manifest does not set uiAccess false"
expect "$resources" 'PerMonitorV2' "the manifest does not ask for PerMonitorV2"
expect "$resources" '\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}' "the manifest does not name Windows 10"
expect "$resources" '^101 14 /\* RT_GROUP_ICON \*/' "there is no icon group 101"
expect "$resources" 'FILEVERSION 1, ?643, ?0, ?2' "the file version is not 1,643,0,2"
expect "$resources" 'PRODUCTVERSION 1, ?643, ?0, ?2' "the product version is not 1,643,0,2"
for value in 'FileVersion", "1.643.0+2' 'ProductVersion", "1.643.0+2' 'FileDescription", "mezalo_vendor' \
  'InternalName", "mezalo_vendor' 'ProductName", "mezalo_vendor' 'OriginalFilename", "mezalo_vendor.exe'; do
  grep -qF -- "$value" <<<"$resources" || fail "the version block lacks $value\""
done

exports=$("$prefix-objdump" -p "$module")
for name in MezaloEngineInterfaceVersion MezaloEngineCreate MezaloViewControllerCreate MezaloViewControllerDestroy \
  MezaloGetDpiForMonitor MezaloPrintingPluginRegister; do
  expect "$exports" "\\b$name\\b" "the stub module does not export $name"
done
module_imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$exports" | tr 'A-Z' 'a-z' | sort -u)
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  grep -qx "$dll" <<<"$module_imports" && fail "the stub module imports $dll"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "mezalo_vendor.exe and data/app.so built for Windows and checked"
