#!/usr/bin/env bash
# The layer check of house_rules.sh on a small tree laid out by the real
# docs/architecture.md: an include running up the list fails it, naming the
# file and line (a relative one too, one between the controllers' features,
# and in app/ a shared control including a screen's dialog or a lower group of
# controls a higher one); includes down the list pass; a file in a folder the
# list does not name fails it.
# Usage: tests/tools/house_rules_test.sh [source-dir]   (default: the current folder)
#   -h, --help  print this and exit
set -u
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    -*) echo "house_rules_test.sh: unknown option $arg (--help lists them)" >&2; exit 2 ;;
  esac
done
root="$(cd "${1:-.}" && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0
check() {  # what, expected exit status, expected text
  local out status
  out=$(bash "$root/tests/tools/house_rules.sh" "$scratch" 2>&1)
  status=$?
  if [ "$status" -ne "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAILED: $1 (exit $status, expected $2 and \"$3\"):"; echo "$out"; fail=1
  else
    echo "ok: $1"
  fi
}

mkdir -p "$scratch/docs" "$scratch/core/printing" "$scratch/core/controllers/orders" "$scratch/core/util" \
  "$scratch/app/view/base/frame" "$scratch/app/view/base/controls" "$scratch/app/view/screens/staff" \
  "$scratch/app/platform"
cp "$root/docs/architecture.md" "$scratch/docs/"
printf '#pragma once\n' >"$scratch/core/util/text.h"
printf '#pragma once\n#include "util/text.h"\n' >"$scratch/core/printing/document.h"
printf '#pragma once\n#include "printing/document.h"\n' >"$scratch/core/controllers/orders/order_rows.h"
printf '#include "printing/document.h"\n\n#include "util/text.h"\n' >"$scratch/core/printing/receipt.cpp"
printf '#pragma once\n' >"$scratch/app/platform/seam.h"
printf '#pragma once\n' >"$scratch/app/view/base/controls/pop_up.h"
printf '#include "../../../platform/seam.h"\n#include "controllers/orders/order_rows.h"\n#include "view/base/controls/pop_up.h"\n' \
  >"$scratch/app/view/base/frame/app_bar.cpp"
printf '#pragma once\n#include "view/base/frame/app_bar.h"\n' >"$scratch/app/view/screens/staff/employee_add.h"
printf '#pragma once\n' >"$scratch/app/view/base/frame/app_bar.h"
check "includes down the list" 0 "house rules hold"

printf '#include "controllers/orders/order_rows.h"\n' >>"$scratch/core/printing/receipt.cpp"
check "an include up the list" 1 \
  "core/printing/receipt.cpp:4: includes core/controllers/orders/order_rows.h (core/controllers/orders/ lies above core/printing/)"
sed -i '$d' "$scratch/core/printing/receipt.cpp"
printf '#include "../controllers/orders/order_rows.h"\n' >>"$scratch/core/printing/receipt.cpp"
check "a relative include up the list" 1 "core/printing/receipt.cpp:4: includes core/controllers/orders/order_rows.h"
sed -i '$d' "$scratch/core/printing/receipt.cpp"

# Within the controllers, a feature below including one above it.
mkdir -p "$scratch/core/controllers/people"
printf '#pragma once\n#include "controllers/orders/order_rows.h"\n' >"$scratch/core/controllers/people/person.h"
check "a feature including one below it" 0 "house rules hold"
printf '#include "controllers/people/person.h"\n' >"$scratch/core/controllers/orders/order_rows.cpp"
check "a feature including one above it" 1 \
  "core/controllers/orders/order_rows.cpp:1: includes core/controllers/people/person.h (core/controllers/people/ lies above core/controllers/orders/)"
rm "$scratch/core/controllers/orders/order_rows.cpp"

# In app/: the shared app bar including a screen's dialog, and a control
# including the frame above it.
printf '#include "view/screens/staff/employee_add.h"\n' >>"$scratch/app/view/base/frame/app_bar.cpp"
check "a shared control including a screen" 1 \
  "app/view/base/frame/app_bar.cpp:4: includes app/view/screens/staff/employee_add.h (app/view/screens/ lies above app/view/base/frame/)"
sed -i '$d' "$scratch/app/view/base/frame/app_bar.cpp"
printf '#include "../frame/app_bar.h"\n' >"$scratch/app/view/base/controls/pop_up.cpp"
check "a control including the frame" 1 \
  "app/view/base/controls/pop_up.cpp:1: includes app/view/base/frame/app_bar.h (app/view/base/frame/ lies above app/view/base/controls/)"
rm "$scratch/app/view/base/controls/pop_up.cpp"
check "the app tree put back" 0 "house rules hold"

mkdir -p "$scratch/core/newfolder"
printf '#include "util/text.h"\n' >"$scratch/core/newfolder/thing.cpp"
check "a folder in no layer" 1 "core/newfolder/thing.cpp"
exit $fail
