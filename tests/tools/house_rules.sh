#!/usr/bin/env bash
# The layer order of docs/architecture.md holds (no include runs up it), the
# core library never includes Qt Gui or Widgets headers, and nothing in the
# project refers to the documents it was written from.
# Usage: tests/tools/house_rules.sh [source-dir]   (default: the current folder)
#   -h, --help  print this and exit
set -u
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }  # the header comment
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    -*) echo "house_rules.sh: unknown option $arg (--help lists them)" >&2; exit 2 ;;
  esac
done
root="${1:-.}"
cd "$root" || exit 2
fail=0

# ---- The layer order ------------------------------------------------------------
# The folders of the "## Layers" block of docs/architecture.md, top first: a
# file may include its own layer's files and those listed below it (the
# feature folders of core/controllers/ and the groups of app/view/base/ are
# layers of their own there). Every
# quoted include of core/, app/ and host/ is resolved as the compiler finds
# it (the file's folder first, then the target's include folders) and its
# layer compared with the including file's. Wiring through the registry
# (find<T>()) needs T's header, so it is checked through the includes too.
layers=()
while IFS= read -r line; do layers+=("${line%/}"); done < <(
  awk '/^## Layers/ { on = 1; next }
       on && /^```/ { if (inside) exit; inside = 1; next }
       inside && /^[^ ]/ { print $1 }' docs/architecture.md 2>/dev/null)
if [ ${#layers[@]} -lt 2 ]; then
  echo "docs/architecture.md: no layer list found under \"## Layers\""; fail=1
fi

# Sets `at` to the index of a path's layer in the list (the longest folder
# that holds it), or -1.
layer_of() {
  local path="$1" best_len=0 i prefix
  at=-1
  for i in "${!layers[@]}"; do
    prefix="${layers[$i]}"
    if [[ "$path" == "$prefix"/* || "$path" == "$prefix".* ]] && [ ${#prefix} -gt $best_len ]; then
      at=$i; best_len=${#prefix}
    fi
  done
}

upward=""
unplaced=""
declare -A rank_of=()
include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
while IFS= read -r hit; do
  file="${hit%%:*}"; rest="${hit#*:}"; line_no="${rest%%:*}"
  [[ "${rest#*:}" =~ $include_re ]] || continue
  target="${BASH_REMATCH[1]}"
  case "$file" in
    core/*) search=("${file%/*}" core) ;;
    app/*) search=("${file%/*}" app host/engine core) ;;
    *) search=("${file%/*}" host host/engine host/win32) ;;
  esac
  resolved=""
  for dir in "${search[@]}"; do
    if [ -f "$dir/$target" ]; then resolved="$dir/$target"; break; fi
  done
  [ -z "$resolved" ] && continue  # a system or generated header
  [[ "$resolved" == */../* ]] && resolved=$(realpath -ms --relative-to=. "$resolved")
  [ -n "${rank_of[$file]+x}" ] || { layer_of "$file"; rank_of[$file]=$at; }
  [ -n "${rank_of[$resolved]+x}" ] || { layer_of "$resolved"; rank_of[$resolved]=$at; }
  from=${rank_of[$file]}; to=${rank_of[$resolved]}
  if [ "$from" -lt 0 ]; then unplaced+="$file"$'\n'; continue; fi
  if [ "$to" -ge 0 ] && [ "$to" -lt "$from" ]; then
    upward+="$file:$line_no: includes $resolved (${layers[$to]}/ lies above ${layers[$from]}/)"$'\n'
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' core app host --include='*.h' --include='*.cpp' --include='*.c' 2>/dev/null)
if [ -n "$upward" ]; then
  echo "Includes running up the layer order of docs/architecture.md:"; printf '%s' "$upward"; fail=1
fi
if [ -n "$unplaced" ]; then
  echo "Files in no layer of docs/architecture.md (add their folder to the list):"
  printf '%s' "$unplaced" | sort -u; fail=1
fi

gui=$(grep -rnE '#include *<(Qt(Widgets|Gui|PrintSupport|Charts)/|Q(Widget|Painter|Application|GuiApplication|Pixmap|Image|Font|Color|Icon|PdfWriter|Printer)\b)' core 2>/dev/null)
if [ -n "$gui" ]; then
  echo "core/ includes Gui or Widgets headers:"; echo "$gui"; fail=1
fi

# Services are looked up where they are made: core/ reaches the registry only
# in the registration, and the process's database is named only there and in
# the composition root; everything else is given what it uses.
lookups=$(grep -rnE '\bfind<[A-Za-z_:]+>\(\)' core --include='*.h' --include='*.cpp' 2>/dev/null |
  grep -vE '^core/(registration\.(h|cpp)|platform/registry\.h):')
if [ -n "$lookups" ]; then
  echo "Registry look-ups in core/ outside the registration:"; echo "$lookups"; fail=1
fi
globaldb=$(grep -rnE 'DatabaseHelper::(instance|resetInstance)\(\)' core app host --include='*.h' --include='*.cpp' 2>/dev/null |
  grep -vE '^(core/registration\.cpp|core/storage/database_helper\.cpp|app/composition_root\.cpp):')
if [ -n "$globaldb" ]; then
  echo "The process's database named outside the registration and the composition root:"; echo "$globaldb"; fail=1
fi

# Patterns are assembled so this file does not match itself.
doc="spec""ification"
pc="pie""ce-0[0-9]"
pt="\\bParts? [0-9]+\\.[0-9]+"
sp="shared/""spec"
pattern="${pt}|${pc}|\\b${doc}\\b|${sp}"
dirs=$(ls -d core app host tests bench scripts cmake .ci 2>/dev/null)
hits=$(grep -rInE "$pattern" $dirs CMakeLists.txt README.md 2>/dev/null | grep -v '^tests/tools/house_rules.sh:')
if [ -n "$hits" ]; then
  echo "References to the source documents:"; echo "$hits" | head -20; fail=1
fi
names=$(find core app host tests bench -iname "*${doc}*" -o -iname "*pie""ce*" 2>/dev/null)
if [ -n "$names" ]; then
  echo "File names referring to the source documents:"; echo "$names"; fail=1
fi
if git rev-parse --git-dir >/dev/null 2>&1; then
  msgs=$(git log --format='%h %s %b' 2>/dev/null | grep -iE "$pattern" | head -5)
  if [ -n "$msgs" ]; then
    echo "Commit messages referring to the source documents:"; echo "$msgs"; fail=1
  fi
fi
[ $fail -eq 0 ] && echo "house rules hold"
exit $fail
