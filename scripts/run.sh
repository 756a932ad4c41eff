#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application: the host
# program, which loads the application module from build/host/data/app.so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24 -dpi 96" build/host/mezalo_vendor "$@"
fi
exec build/host/mezalo_vendor "$@"
