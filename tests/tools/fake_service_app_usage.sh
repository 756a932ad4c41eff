#!/usr/bin/env bash
# The stand-in's program as a person meets it: --help prints the usage and
# exits at once; an unknown option or an unreadable value is refused with
# exit 2 (never a stand-in listening on the default ports).
# Usage: fake_service_app_usage.sh path/to/fake_service_app
set -u
app=$1
help=$(timeout 20 "$app" --help) || { echo "--help failed (exit $?)"; exit 1; }
for option in --port --socket-port --sample --orders --days --backup-file; do
  grep -q -- "$option" <<<"$help" || { echo "--help does not name $option"; exit 1; }
done
for args in "--bogus" "--port" "--orders many" "--port 70000" "extra"; do
  # shellcheck disable=SC2086 # each case is split into its words on purpose
  timeout 20 "$app" --port 0 --socket-port 0 $args >/dev/null 2>&1
  status=$?
  [ "$status" -eq 2 ] || { echo "fake_service_app $args: exit $status, not 2"; exit 1; }
done
echo "fake_service_app: usage and refusals as documented"
