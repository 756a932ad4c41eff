#!/usr/bin/env bash
# The stand-in's program as a person meets it: --help prints the usage and
# exits at once; an unknown option or an unreadable value is refused with
# exit 2 (never a stand-in listening on the default ports).
# Usage: fake_service_app_usage.sh path/to/fake_service_app
#   -h, --help  print this and exit
set -u
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
case "$#:${1:-}" in
  1:-h | 1:--help) usage; exit 0 ;;
  1:-*) echo "fake_service_app_usage.sh: unknown option $1 (--help lists them)" >&2; exit 2 ;;
  1:*) ;;
  *) echo "fake_service_app_usage.sh: the one argument is the program (--help)" >&2; exit 2 ;;
esac
app=$1
help=$(timeout 20 "$app" --help) || { echo "--help failed (exit $?)"; exit 1; }
for option in --port --socket-port --sample --orders --days --vendor-type --backup-file; do
  grep -q -- "$option" <<<"$help" || { echo "--help does not name $option"; exit 1; }
done
for args in "--bogus" "--port" "--orders many" "--port 70000" "--vendor-type 3" "--vendor-type shop" "extra"; do
  # shellcheck disable=SC2086 # each case is split into its words on purpose
  timeout 20 "$app" --port 0 --socket-port 0 $args >/dev/null 2>&1
  status=$?
  [ "$status" -eq 2 ] || { echo "fake_service_app $args: exit $status, not 2"; exit 1; }
done
echo "fake_service_app: usage and refusals as documented"
