#!/usr/bin/env bash
# The core library never includes Qt Gui or Widgets headers, and nothing in the
# project refers to the documents it was written from.
set -u
root="${1:-.}"
cd "$root" || exit 2
fail=0

gui=$(grep -rnE '#include *<(Qt(Widgets|Gui|PrintSupport|Charts)/|Q(Widget|Painter|Application|GuiApplication|Pixmap|Image|Font|Color|Icon|PdfWriter|Printer)\b)' core 2>/dev/null)
if [ -n "$gui" ]; then
  echo "core/ includes Gui or Widgets headers:"; echo "$gui"; fail=1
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
