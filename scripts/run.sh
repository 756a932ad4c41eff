#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application: the host
# program, which loads the application module from build/host/data/app.so.
#
# Usage: scripts/run.sh [--sample [--vendor-type N] | --own-keyring] [-- program arguments]
#   --sample       against the local stand-in of the service with the sample
#                  café: the stand-in (build/tests/fake_service/fake_service_app)
#                  starts on free loopback ports, the program is pointed at it
#                  (MEZALO_API_URL, MEZALO_SOCKET_URL) with data, settings,
#                  cache and credential store of its own in a temporary folder,
#                  and the stand-in and that folder go when the program ends.
#                  The program's own data and login are not touched.
#   --vendor-type N  with --sample: the sample venue's kind (the stand-in's
#                  option): 0 a restaurant, which prints receipts and kitchen
#                  tickets; 1, the sample's own, a kind that prints nothing
#   --own-keyring  the login kept in a credential store of the run's own, as
#                  --sample does: a private D-Bus session with an unlocked
#                  gnome-keyring under $XDG_DATA_HOME/keyrings (set
#                  XDG_DATA_HOME to a data folder of its own; the keyring stays
#                  there for the next run).
#   -h, --help     print this and exit
# Arguments after "--" go to the program. Without --sample the program talks
# to the service its settings name. Without a display the window opens on a
# virtual one (xvfb-run); the script then prints how to take a picture of it
# or watch it.
set -euo pipefail
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
refuse() {
  echo "run.sh: $1 (--help lists the options)" >&2
  exit 2
}
sample=0
own_keyring=0
vendor_type=""
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sample) sample=1 ;;
    --own-keyring) own_keyring=1 ;;
    --vendor-type)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] || refuse "--vendor-type takes a whole number"
      vendor_type="$2"
      shift ;;
    -h | --help) usage; exit 0 ;;
    --) shift; args=("$@"); break ;;
    *) refuse "unknown option $1" ;;
  esac
  shift
done
[ -z "$vendor_type" ] || [ "$sample" = 1 ] || refuse "--vendor-type is the sample's: it goes with --sample"
[ "$sample" = 0 ] || [ "$own_keyring" = 0 ] || refuse "--sample has a credential store of its own: --own-keyring goes without it"
cd "$(dirname "$0")/.."
if [ "$own_keyring" = 1 ] && [ -z "${XDG_DATA_HOME:-}" ]; then
  echo "run.sh: --own-keyring keeps its keyring under XDG_DATA_HOME: set it to a data folder of its own" >&2
  exit 2
fi
bash scripts/deps.sh
bash scripts/build.sh

# Without a display the window opens on a virtual one, whose display and
# authority are printed for a look at it.
display=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  display=(xvfb-run -a -s "-screen 0 1400x900x24 -dpi 96" bash -c '
    echo "run.sh: no display; the window is on the virtual display $DISPLAY. To see it, from another shell:" >&2
    echo "  DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY import -window root shot.png   # a picture (imagemagick)" >&2
    echo "  x11vnc -display $DISPLAY -auth $XAUTHORITY -localhost -once             # live, with a VNC viewer" >&2
    exec "$@"' bash)
fi

# Runs the program in a private D-Bus session whose keyring (gnome-keyring,
# unlocked, under $XDG_DATA_HOME/keyrings) keeps the login.
keyring_runtime=""
with_keyring() {
  local status=0
  keyring_runtime=$(mktemp -d "${TMPDIR:-/tmp}/mezalo-keyring.XXXXXX")
  mkdir -p "$XDG_DATA_HOME/keyrings"
  "${display[@]}" dbus-run-session -- bash -c '
    keyring_run="$1"; shift
    printf "\n" | XDG_RUNTIME_DIR="$keyring_run" gnome-keyring-daemon --unlock >/dev/null 2>&1
    XDG_RUNTIME_DIR="$keyring_run" gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1
    # The unlocked keyring is written in the background; asked before, the
    # store would wait for a prompt that never comes.
    for _ in $(seq 600); do
      [ -s "$XDG_DATA_HOME/keyrings/login.keyring" ] && break
      sleep 0.05
    done
    exec "$@"' bash "$keyring_runtime" "$@" \
    2> >(grep --line-buffered -v 'Failed to set fd limit' >&2) || status=$?
  return "$status"
}

if [ "$sample" = 0 ]; then
  if [ "$own_keyring" = 1 ]; then
    trap 'rm -rf "$keyring_runtime"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    status=0
    with_keyring build/host/mezalo_vendor "${args[@]}" || status=$?
    exit "$status"
  fi
  exec "${display[@]}" build/host/mezalo_vendor "${args[@]}"
fi

# ---- The sample café -----------------------------------------------------------
sample_dir=$(mktemp -d "${TMPDIR:-/tmp}/mezalo-sample.XXXXXX")
stand_in=""
finish() {
  # Asked to end (not killed), the stand-in removes its temporary backup.
  if [ -n "$stand_in" ] && kill -0 "$stand_in" 2>/dev/null; then
    kill -TERM "$stand_in" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$stand_in" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$stand_in" 2>/dev/null || true
  fi
  rm -rf "$sample_dir" "$keyring_runtime"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# The stand-in ends with this script even when the script is killed outright.
log="$sample_dir/stand-in.log"
stand_in_options=(--sample --port 0 --socket-port 0)
[ -n "$vendor_type" ] && stand_in_options+=(--vendor-type "$vendor_type")
setpriv --pdeathsig TERM build/tests/fake_service/fake_service_app "${stand_in_options[@]}" >"$log" 2>&1 &
stand_in=$!
# Its first line names its addresses once it listens; its last, the backup,
# once the sample café is ready.
ready=0
for _ in $(seq 600); do
  if ! kill -0 "$stand_in" 2>/dev/null; then break; fi
  if grep -q '^first-run backup: ' "$log"; then ready=1; break; fi
  sleep 0.1
done
line=$(sed -n 's/^stand-in service: \(http:[^ ]*\) live channel: \(ws:[^ ]*\)$/\1 \2/p' "$log")
api_url="${line% *}"
socket_url="${line#* }"
port="${api_url##*:}"
if [ "$ready" = 1 ] && [ -n "$line" ]; then
  ready=0
  for _ in $(seq 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then ready=1; break; fi
    sleep 0.1
  done
fi
if [ "$ready" != 1 ]; then
  echo "run.sh: the stand-in service did not start:" >&2
  cat "$log" >&2
  exit 1
fi
echo "The sample café on the local stand-in ($api_url, live channel $socket_url):"
grep -E '^(sample café|sign in with)' "$log"

export MEZALO_API_URL="$api_url" MEZALO_SOCKET_URL="$socket_url"
unset MEZALO_FILES_URL  # attachments on the stand-in too
export XDG_DATA_HOME="$sample_dir/data" XDG_CONFIG_HOME="$sample_dir/config" XDG_CACHE_HOME="$sample_dir/cache" \
  XDG_STATE_HOME="$sample_dir/state"
# The login is kept in a credential store of the sample's own, in the
# sample's data folder.
status=0
with_keyring build/host/mezalo_vendor "${args[@]}" || status=$?
exit "$status"
