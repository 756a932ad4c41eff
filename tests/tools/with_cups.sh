#!/usr/bin/env bash
# Runs a command beside a private CUPS scheduler on a socket of its own, with
# one print queue whose device keeps every job as a file, so the printing
# test meets a real spooler. The command gets CUPS_SERVER (the socket),
# MEZALO_TEST_PRINTER (the queue) and MEZALO_TEST_PRINTER_OUT (the folder the
# jobs land in). When the scheduler cannot start (no cupsd, not root) the
# command runs without them and the test says why it skips, through
# MEZALO_TEST_PRINTER_SKIP.
set -u
cupsd_bin=$(command -v cupsd || echo /usr/sbin/cupsd)
if [ ! -x "$cupsd_bin" ] || ! command -v lpadmin >/dev/null; then
  MEZALO_TEST_PRINTER_SKIP="CUPS is not installed" exec "$@"
fi
if [ "$(id -u)" -ne 0 ]; then
  MEZALO_TEST_PRINTER_SKIP="a private CUPS scheduler needs root" exec "$@"
fi
root=$(mktemp -d /tmp/mezalo-cups.XXXXXX)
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
cat >"$root/bin/backend/keep" <<'BACKEND'
#!/bin/sh
# keep:/folder - writes each job to /folder/job-<id>.pdf
if [ $# -eq 0 ]; then echo 'file keep "Unknown" "Keeps jobs as files"'; exit 0; fi
out="${DEVICE_URI#keep:}/job-$1.pdf"
if [ -n "$6" ]; then cat "$6" >"$out.part"; else cat >"$out.part"; fi
chmod 644 "$out.part" && mv "$out.part" "$out"
BACKEND
chmod 700 "$root/bin/backend/keep"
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
if [ ! -S "$CUPS_SERVER" ] || ! lpadmin -p mezalo-test-printer -E -v "keep:$root/out" -m raw 2>/dev/null; then
  reason="the private CUPS scheduler did not start: $(tail -n 3 "$root/log/error_log" "$root/log/stdout" 2>/dev/null | tr '\n' ' ')"
  kill "$pid" 2>/dev/null; pid=""
  unset CUPS_SERVER
  MEZALO_TEST_PRINTER_SKIP="$reason" "$@"
  exit $?
fi
MEZALO_TEST_PRINTER=mezalo-test-printer MEZALO_TEST_PRINTER_OUT="$root/out" "$@"
