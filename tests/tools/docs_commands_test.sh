#!/usr/bin/env bash
# The commands of README.md and docs/running.md work as written. Every line
# of their code blocks must be one this test knows: it runs those that finish
# in seconds, each with a check of what the docs promise, and names why it
# leaves the others (a window, a build, twenty minutes) to CI's own steps or a
# person. A command added to the docs, or changed, fails the test until it is
# listed here; one listed that the docs no longer hold fails it too.
# Usage: tests/tools/docs_commands_test.sh [source-dir [build-dir]]
#   source-dir  the project (default: the current folder)
#   build-dir   the build whose programs are run for build/ (default:
#               <source-dir>/build)
#   -h, --help  print this and exit
set -u
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    -*) echo "docs_commands_test.sh: unknown option $arg (--help lists them)" >&2; exit 2 ;;
  esac
done
root="$(cd "${1:-.}" && pwd)"
build="$(cd "${2:-$root/build}" && pwd)"
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
cd "$root"
fail=0
bad() { echo "FAILED: $1"; [ -n "${2:-}" ] && sed 's/^/  | /' <<<"$2" | tail -n 20; fail=1; }
ok() { echo "ok: $1"; }

# ---- The commands, as the docs hold them --------------------------------------
# Indented blocks (four spaces) and fenced blocks, comment lines left out.
doc_commands() {
  local doc
  for doc in README.md docs/running.md; do
    awk -v doc="$doc" '
      /^```/ { fenced = !fenced; next }
      fenced && NF { print doc "\t" $0; next }
      /^    [^ -]/ && !list { sub(/^    /, ""); print doc "\t" $0; next }
      { list = ($0 ~ /^- / || (list && $0 ~ /^  /)) }' "$doc"
  done | grep -v $'\t#'
}

# What each command is: "run <check>" for the short ones, "long <why>" for the others.
declare -A known=(
  ["bash scripts/run.sh --sample   # the program against a local stand-in of the service with a sample café"]="long a window: the sample run below checks its stand-in"
  ["bash scripts/test.sh           # builds and runs every test"]="long the whole build and every test: CI runs it"
  ["DISPLAY=:99 XAUTHORITY=/tmp/xvfb-run.AbCdEf/Xauthority import -window root shot.png"]="run picture"
  ["x11vnc -display :99 -auth /tmp/xvfb-run.AbCdEf/Xauthority -localhost -once"]="run vnc"
  ["bash scripts/run.sh --sample"]="long a window: the sample stand-in is checked below"
  ["build/tests/fake_service/fake_service_app --sample [--port 8080] [--socket-port 3200]"]="run stand_in"
  ["export XDG_DATA_HOME=/tmp/mezalo-try/data XDG_CACHE_HOME=/tmp/mezalo-try/cache XDG_CONFIG_HOME=/tmp/mezalo-try/config"]="run export"
  ["MEZALO_API_URL=http://127.0.0.1:8080 MEZALO_SOCKET_URL=ws://127.0.0.1:3200 bash scripts/run.sh --own-keyring"]="long a window"
  ["build/tests/fake_service/fake_service_app --sample --port 8080 --socket-port 3200 &"]="run drop_proxy"
  ["python3 tests/tools/drop_proxy.py --listen 8090 --to 127.0.0.1:8080 --drop '^POST ' &"]="run drop_proxy"
  ["MEZALO_API_URL=http://127.0.0.1:8090 MEZALO_SOCKET_URL=ws://127.0.0.1:3200 bash scripts/run.sh --own-keyring"]="long a window"
  ["bash tests/tools/with_cups.sh bash"]="run cups"
  ["bash scripts/run.sh --sample --vendor-type 0"]="run printing_sample"
  ["MEZALO_KILLS=30 build/tests/core_reliability_test --gtest_filter='KillLoop.*'"]="long about twenty minutes: ctest runs the short loop"
  ["MEZALO_KILLS=3 build/tests/core_reliability_test --gtest_filter='KillLoop.*'"]="long a minute or two of real kills: ctest runs the short loop"
  ["MEZALO_FIRST_RUN_ORDERS=30000 build/tests/core_reliability_test --gtest_filter='FirstRunKill.*'"]="long minutes of download and import: ctest runs it over 2,000 orders"
  ["MEZALO_QUERY_SWEEP_TABLE=/tmp/sweep.md build/tests/core_queries_test"]="long minutes of history written: ctest runs the sweep without its table"
  ["2024-05-01 14:03:07.412 +0330 warning mezalo.files: not written: the restaurant's logo ..."]="long a line of the log, shown, not a command"
)

declare -A seen=() checks=()
while IFS=$'\t' read -r doc command; do
  seen[$command]=1
  what="${known[$command]:-}"
  if [ -z "$what" ]; then
    bad "$doc: \"$command\" is a command this test does not know: list it in $(basename "$0"), run or with why not"
    continue
  fi
  case "$what" in
    run\ *) checks[${what#run }]=1 ;;
    long\ *) echo "not run: $command (${what#long })" ;;
  esac
done < <(doc_commands)
for command in "${!known[@]}"; do
  [ -n "${seen[$command]:-}" ] || bad "listed here but in no doc any more: \"$command\""
done

# ---- The short ones --------------------------------------------------------------
stand_in="$build/tests/fake_service/fake_service_app"

# Starts the stand-in with the arguments given; waits for its login (the
# sample is ready), sets stand_in_pid and stand_in_log.
start_stand_in() {
  stand_in_log="$scratch/stand-in-$#-$RANDOM.log"
  "$stand_in" "$@" >"$stand_in_log" 2>&1 &
  stand_in_pid=$!
  pids+=("$stand_in_pid")
  for _ in $(seq 600); do
    grep -q '^first-run backup: ' "$stand_in_log" && return 0
    kill -0 "$stand_in_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# The stand-in by hand: the first line names the addresses, the login
# follows once the café is ready, and it ends on a termination request.
if [ -n "${checks[stand_in]:-}" ]; then
  if start_stand_in --sample --port 0 --socket-port 0; then
    if grep -q '^stand-in service: http://127.0.0.1:[0-9]* live channel: ws://127.0.0.1:[0-9]*$' "$stand_in_log" &&
      grep -q 'sign in with phone' "$stand_in_log"; then
      ok "the stand-in by hand names its addresses and the login"
    else
      bad "the stand-in's first lines are not as the docs say" "$(cat "$stand_in_log")"
    fi
    stop "$stand_in_pid"
  else
    bad "the stand-in did not get ready" "$(cat "$stand_in_log")"
  fi
fi

# Printing without printers: the sample served as a restaurant, the kind
# that prints (its backup's venue is of vendor_type 0).
if [ -n "${checks[printing_sample]:-}" ]; then
  if start_stand_in --sample --port 0 --socket-port 0 --vendor-type 0; then
    api=$(sed -n 's/^stand-in service: \(http:[^ ]*\) .*/\1/p' "$stand_in_log")
    backup=$(sed -n 's/^first-run backup: //p' "$stand_in_log")
    kind=$(python3 - "$backup" <<'PY'
import json, sys, urllib.request
rows = json.load(urllib.request.urlopen(sys.argv[1], timeout=30))["restaurants"]
print(rows[0].get("vendor_type"))
PY
)
    if [ "$kind" = 0 ]; then ok "the sample for printing is a restaurant (vendor_type 0), the kind that prints"
    else bad "the sample's venue for printing is of vendor_type $kind, not 0 (from $api)"; fi
    stop "$stand_in_pid"
  else
    bad "the stand-in did not start with --vendor-type 0" "$(cat "$stand_in_log")"
  fi
fi

# Losing replies: the relay carries a POST out and drops its reply once,
# then lets the next one through. The recipe's ports (8080, 8090, 3200) may
# be taken on a shared machine: free ones stand in for them.
if [ -n "${checks[drop_proxy]:-}" ]; then
  rest=$(free_port) socket=$(free_port) relay=$(free_port)
  if start_stand_in --sample --port "$rest" --socket-port "$socket"; then
    python3 tests/tools/drop_proxy.py --listen "$relay" --to "127.0.0.1:$rest" --drop '^POST ' \
      >"$scratch/relay.log" 2>&1 &
    relay_pid=$!
    pids+=("$relay_pid")
    outcome=$(python3 - "$relay" <<'PY'
import sys, time, urllib.request, urllib.error, http.client
port = int(sys.argv[1])
def post():
    request = urllib.request.Request(f"http://127.0.0.1:{port}/api/v1/auth/login", data=b"{}", method="POST",
                                     headers={"Content-Type": "application/json"})
    try:
        return str(urllib.request.urlopen(request, timeout=10).status)
    except urllib.error.HTTPError as e:
        return str(e.code)
    except (http.client.RemoteDisconnected, ConnectionResetError, urllib.error.URLError):
        return "lost"
for _ in range(100):
    try:
        urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=2)
        break
    except urllib.error.HTTPError:
        break
    except Exception:
        time.sleep(0.1)
print(post(), post())
PY
)
    if [[ "$outcome" == "lost "[0-9]* ]] && grep -q DROPPED "$scratch/relay.log"; then
      ok "the relay loses the first POST's reply and passes the next ($outcome)"
    else
      bad "the relay's replies were \"$outcome\"" "$(cat "$scratch/relay.log")"
    fi
    stop "$relay_pid"
    stop "$stand_in_pid"
  else
    bad "the stand-in did not start on fixed ports" "$(cat "$stand_in_log")"
  fi
fi

# A look at the virtual display: the recipe run.sh prints, on a display of
# the test's own.
if [ -n "${checks[picture]:-}" ] || [ -n "${checks[vnc]:-}" ]; then
  out=$(cd "$scratch" && xvfb-run -a -s "-screen 0 640x480x24" bash -c '
    DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY import -window root shot.png && identify shot.png
    timeout 10 x11vnc -display "$DISPLAY" -auth "$XAUTHORITY" -localhost -once -timeout 3 2>&1 | grep -m1 "^PORT="
  ' 2>&1)
  if grep -q 'shot.png PNG 640x480' <<<"$out"; then ok "import saves a picture of the display"
  else bad "import saved no picture" "$out"; fi
  if grep -q '^PORT=59[0-9][0-9]' <<<"$out"; then ok "x11vnc serves the display"
  else bad "x11vnc did not serve the display" "$out"; fi
fi

# The private CUPS scheduler: a shell in it has CUPS_SERVER and the five queues.
if [ -n "${checks[cups]:-}" ]; then
  out=$(printf 'echo "server=$CUPS_SERVER"\nlpstat -p\necho "out=$MEZALO_TEST_CUPS_OUT"\n' |
    timeout 120 bash tests/tools/with_cups.sh bash 2>&1)
  missing=""
  for queue in counter counter2 kitchen bar grill; do
    grep -q "^printer $queue " <<<"$out" || missing+=" $queue"
  done
  if grep -q '^server=/' <<<"$out" && grep -q '^out=/' <<<"$out" && [ -z "$missing" ]; then
    ok "the shell beside the private scheduler has its queues"
  elif [ "$(id -u)" -ne 0 ] && [ "${CI:-}" != true ]; then
    echo "skipped: the private scheduler needs root"
  else
    bad "the private scheduler's shell lacks${missing:- its addresses}" "$out"
  fi
fi

if [ -n "${checks[export]:-}" ]; then
  if (export XDG_DATA_HOME=/tmp/mezalo-try/data XDG_CACHE_HOME=/tmp/mezalo-try/cache \
    XDG_CONFIG_HOME=/tmp/mezalo-try/config && [ "$XDG_CONFIG_HOME" = /tmp/mezalo-try/config ]); then
    ok "the folders' export"
  else
    bad "the folders' export"
  fi
fi

exit "$fail"
