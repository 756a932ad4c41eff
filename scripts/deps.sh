#!/usr/bin/env bash
# Installs the Debian packages the build, the application, the tests, the
# benchmarks, the sanitizer build and the fuzz build need.
# Safe to run again: only missing packages are installed.
# Usage: scripts/deps.sh [--list]
#   --list      print the packages, one a line, and exit
#   -h, --help  print this and exit
# scripts/check_deps.sh checks that this list covers what a build used.
set -euo pipefail
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
list=0
for arg in "$@"; do
  case "$arg" in
    --list) list=1 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "deps.sh: unknown option $arg (--help lists them)" >&2; exit 2 ;;
  esac
done
PKGS=(
  build-essential cmake ninja-build ccache pkg-config git clang-format lld
  qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-httpserver-dev qt6-charts-dev
  libqt6svg6 qt6-l10n-tools qt6-translations-l10n libgl-dev libegl-dev libglu1-mesa-dev libqt6opengl6-dev zlib1g-dev
  libsqlite3-dev nlohmann-json3-dev libxlsxwriter-dev libqrencode-dev qtkeychain-qt6-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-material-design-icons-iconfont poppler-utils zbar-tools python3-openpyxl xvfb xauth dbus gnome-keyring cups cups-daemon cups-client cups-bsd
  g++-mingw-w64-x86-64-posix clang-19 libclang-rt-19-dev
  # A look at the window on a virtual display (scripts/run.sh prints how).
  imagemagick x11vnc
)
if [ "$list" = 1 ]; then printf '%s\n' "${PKGS[@]}"; exit 0; fi
declare -A have=()
while read -r p status; do
  [ "$status" = installed ] && have[$p]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PKGS[@]}" 2>/dev/null || true)
missing=()
for p in "${PKGS[@]}"; do
  [ -n "${have[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
