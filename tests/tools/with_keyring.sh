#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked Secret
# Service (gnome-keyring), so the credential-store test meets a real store.
# Without dbus-run-session or gnome-keyring the command runs as it is and the
# test skips itself.
#
# Usage: tests/tools/with_keyring.sh [--] command [arguments]
#   -h, --help  print this and exit
set -u
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
case "${1:-}" in
  -h | --help) usage; exit 0 ;;
  --) shift ;;
  "" | -*) echo "with_keyring.sh: ${1:+unknown option $1: }a command to run is needed (--help)" >&2; exit 2 ;;
esac
[ $# -gt 0 ] || { echo "with_keyring.sh: a command to run is needed (--help)" >&2; exit 2; }
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  exec "$@"
fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# Each run has a runtime folder of its own: the daemons of runs side by side
# (ctest runs several of these at once) find each other's control socket in a
# shared one, and a run then talks to a daemon whose keyring it never unlocked.
mkdir -m 700 "$home/run"
HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" dbus-run-session -- bash -c '
  mkdir -p "$XDG_DATA_HOME/keyrings"
  eval "$(printf "\n" | gnome-keyring-daemon --unlock)" >/dev/null 2>&1
  eval "$(printf "\n" | gnome-keyring-daemon --start --components=secrets)" >/dev/null 2>&1
  # The daemon writes the unlocked login keyring in the background; a request
  # made before it is there asks a (display-less) prompter for a new one.
  for _ in $(seq 600); do
    [ -s "$XDG_DATA_HOME/keyrings/login.keyring" ] && break
    sleep 0.05
  done
  "$@"' bash "$@" 2>&1 | grep -v "Failed to set fd limit"
exit "${PIPESTATUS[0]}"
