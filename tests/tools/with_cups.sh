#!/usr/bin/env bash
# Runs a command beside a private CUPS scheduler on a socket of its own, with
# print queues whose device keeps every job as a file, byte for byte, so the
# printing tests meet a real spooler. The system's own CUPS is not touched.
# The command gets CUPS_SERVER (the socket), MEZALO_TEST_PRINTER (one queue)
# and MEZALO_TEST_PRINTER_OUT (the folder its jobs land in), and
# MEZALO_TEST_CUPS_OUT: a folder per queue of the counter's set ("counter",
# "counter2", "kitchen", "bar", "grill"), each job kept there as
# job-<id>.pdf with its title in job-<id>.title (job ids grow across queues,
# so they tell the order CUPS took the jobs in). When the scheduler cannot
# start (no cupsd, not root) the command runs without them and the test says
# why, through MEZALO_TEST_PRINTER_SKIP (under CI=true the tests fail then).
#
# Started by hand, a person can print to these queues from the application:
#   bash tests/tools/with_cups.sh bash   (then run build/host/mezalo_vendor in
#   that shell; the jobs land under $MEZALO_TEST_CUPS_OUT)
#
# Usage: tests/tools/with_cups.sh [--] command [arguments]
#   -h, --help  print this and exit
set -u
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
case "${1:-}" in
  -h | --help) usage; exit 0 ;;
  --) shift ;;
  "" | -*) echo "with_cups.sh: ${1:+unknown option $1: }a command to run is needed (--help)" >&2; exit 2 ;;
esac
[ $# -gt 0 ] || { echo "with_cups.sh: a command to run is needed (--help)" >&2; exit 2; }
cupsd_bin=$(command -v cupsd || echo /usr/sbin/cupsd)
if [ ! -x "$cupsd_bin" ] || ! command -v lpadmin >/dev/null; then
  MEZALO_TEST_PRINTER_SKIP="CUPS is not installed" exec "$@"
fi
if [ "$(id -u)" -ne 0 ]; then
  MEZALO_TEST_PRINTER_SKIP="a private CUPS scheduler needs root" exec "$@"
fi
root=$(mktemp -d "${TMPDIR:-/tmp}/mezalo-cups.XXXXXX")
chmod 755 "$root"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
mkdir -p "$root/spool" "$root/cache" "$root/run" "$root/log" "$root/out" "$root/bin/backend"
chmod 777 "$root/out"
# The scheduler's programs are the system's, plus a backend that keeps jobs.
for d in /usr/lib/cups/*; do [ "$(basename "$d")" = backend ] || ln -s "$d" "$root/bin/"; done
cat >"$root/bin/backend/testpdf" <<'BACKEND'
#!/bin/sh
# testpdf:/folder - writes each job unchanged to /folder/job-<id>.pdf and its
# title to /folder/job-<id>.title
if [ $# -eq 0 ]; then echo 'file testpdf "Unknown" "Keeps jobs as files"'; exit 0; fi
dir="${DEVICE_URI#testpdf:}"
out="$dir/job-$1.pdf"
printf '%s' "$3" >"$dir/job-$1.title"
if [ -n "$6" ]; then cat "$6" >"$out.part"; else cat >"$out.part"; fi
chmod 644 "$out.part" "$dir/job-$1.title" && mv "$out.part" "$out"
BACKEND
chmod 700 "$root/bin/backend/testpdf"
cat >"$root/cupsd.conf" <<CONF
Listen $root/run/cups.sock
LogLevel warn
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$root/cups-files.conf" <<CONF
ServerRoot $root
ServerBin $root/bin
DataDir /usr/share/cups
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/run
TempDir $root/spool
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
SystemGroup root
CONF
"$cupsd_bin" -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" >"$root/log/stdout" 2>&1 &
pid=$!
export CUPS_SERVER="$root/run/cups.sock"
for _ in $(seq 100); do [ -S "$CUPS_SERVER" ] && break; sleep 0.05; done
queues_ok=1
if [ -S "$CUPS_SERVER" ]; then
  for q in counter counter2 kitchen bar grill; do
    mkdir -p "$root/out/$q" && chmod 777 "$root/out/$q"
    lpadmin -p "$q" -E -v "testpdf:$root/out/$q" -m raw 2>/dev/null || queues_ok=0
  done
fi
if [ ! -S "$CUPS_SERVER" ] || [ "$queues_ok" != 1 ] ||
  ! lpadmin -p mezalo-test-printer -E -v "testpdf:$root/out" -m raw 2>/dev/null; then
  reason="the private CUPS scheduler did not start: $(tail -n 3 "$root/log/error_log" "$root/log/stdout" 2>/dev/null | tr '\n' ' ')"
  kill "$pid" 2>/dev/null; pid=""
  unset CUPS_SERVER
  MEZALO_TEST_PRINTER_SKIP="$reason" "$@"
  exit $?
fi
MEZALO_TEST_PRINTER=mezalo-test-printer MEZALO_TEST_PRINTER_OUT="$root/out" MEZALO_TEST_CUPS_OUT="$root/out" "$@"
