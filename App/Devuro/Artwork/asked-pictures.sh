#!/usr/bin/env bash
# The pictures the program's code asks for by name, and whether the artwork
# draws each: the names written out in the code ("x.png" literals outside
# comments and tests) and those the name tables build (a table's trunks with
# the suffixes its code puts to them).  Each must have a manifest line; with
# RESOURCES, each must be there as "x.png" and "x@2x.png".  Brush media
# pictures are looked up without letter case, as the brush icons are.
# Usage: asked-pictures.sh SOURCE-ROOT ARTWORK-FOLDER [RESOURCES [STAMP]]
set -euo pipefail
root=$1 artwork=$2 resources=${3:-} stamp=${4:-}
app=$root/App/Devuro

# The code of a file without its comments (a "//" after space or code start,
# and one-line "/* */").
code() { sed -e 's#/\*.*\*/##g' -e 's#\(^\|[[:space:];{}(),]\)//.*#\1#' "$@"; }
# Every literal picture name of the program's sources but the file name the
# export offers to save under; the marker library's palette picture class
# is shown by no window of the program.
literals() {
  find "$app" "$root/PaintCore/Components" -path '*/tests' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print |
    grep -v '/MarkerColorLibrary/TpPaletteImage\.' | sort | xargs sed -e 's#/\*.*\*/##g' \
    -e 's#\(^\|[[:space:];{}(),]\)//.*#\1#' | grep -o 'L\?"[A-Za-z][A-Za-z0-9_]*\.png"' |
    sed -e 's/^L//' -e 's/"//g' -e 's/@2x\.png$/.png/' | grep -vx 'Image\.png'
}
# The trunks a table names: the first group of an extended regex over a
# file's code, one match a line.
trunks() { code "$app/$1" | sed -nE "s/.*$2.*/\1/p"; }
with() { local suffix; while read -r trunk; do for suffix in "$@"; do echo "$trunk$suffix"; done; done; }
tables() {
  trunks Application/TpFullFeatureMMDefMgr.cpp '\{L"[^"]*", L"([A-Za-z0-9_]+)", \{' | with .png _over.png _pressed.png
  code "$app/UI/Dialogs/Preferences/TpPreferencesZavedu.cpp" | sed -n '/kIcons\[/,/};/p' |
    grep -o 'L"[A-Za-z0-9_]*"' | tr -d 'L"' | with .png _over.png _pressed.png
  code "$app"/UI/Panes/ToolPane/TpToolItems*.cpp | sed -nE 's/.*\{k[A-Za-z]+, L"([A-Za-z0-9_]+)",.*/\1/p' | with .png
  trunks UI/Dialogs/BrushPalette/TpBrushPalette.cpp 'titleButton\(L"([A-Za-z0-9_]+)"' | with .png _over.png _press.png
  for n in 0 1 2 3 4 5 6 7 8 9; do echo "Number${n}Image.png"; done
}
# The brush media's base pictures, found without letter case.
media() {
  for file in Brushes/TpBrushManager.cpp Brushes/TpBrushPresetIconManager.cpp; do
    code "$app/$file" | grep -o 'L"palette_[A-Za-z0-9_]\+"' | tr -d 'L"' | with .png
  done
}

# The names of the first list missing from the second (both one a line),
# compared as they are or, with -i, without letter case.
absent() {
  local fold=cat
  [ "${3:-}" = -i ] && fold='tr A-Z a-z'
  comm -23 <($fold <<<"$1" | sort -u) <($fold <<<"$2" | sort -u)
}
manifested=$("$artwork/contact-sheet-names.sh" "$artwork")
exact=$( (literals; tables) | sort -u) anycase=$(media | sort -u)
missing=$( (absent "$exact" "$manifested"; absent "$anycase" "$manifested" -i) | sed 's/$/ (no manifest line)/')
if [ -n "$resources" ]; then
  drawn=$(ls "$resources")
  densities() { sed -n 's/\.png$//p' <<<"$1" | awk '{ print $0 ".png"; print $0 "@2x.png" }'; }
  missing+=$'\n'$( (absent "$(densities "$exact")" "$drawn"; absent "$(densities "$anycase")" "$drawn" -i) |
    sed 's/$/ (not drawn)/')
fi
missing=$(sed '/^$/d' <<<"$missing")
if [ -n "$missing" ]; then
  echo "asked-pictures: the code asks for pictures the artwork does not draw:" >&2
  sed 's/^/  /' <<<"$missing" >&2
  exit 1
fi
[ -z "$stamp" ] || touch "$stamp"
echo "every picture the code asks for is drawn"
