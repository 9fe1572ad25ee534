#!/usr/bin/env bash
# Draws the contact sheet of the artwork: every image the manifests name, in
# its "@2x" form as the build rendered it, on a grid with its name under it,
# in the manifests' order.  The sheet carries the list of names in its PNG
# comment, by which its test tells that it is up to date.  Run it after a
# change of an SVG or a manifest and commit the sheet.
# Usage: contact-sheet.sh RESOURCE-FOLDER [SHEET]   (default: docs/artwork.png)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
resources=$1
sheet=${2:-$here/../../../docs/artwork.png}
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

names=$("$here/contact-sheet-names.sh" "$here")
files=()
for name in $names; do
  file=$resources/${name%.*}@2x.${name##*.}
  [ -f "$file" ] || { echo "contact-sheet: $file is missing: build the target devuro_drawn_artwork" >&2; exit 1; }
  files+=(-label "$name" "$file")
done
montage -font "$font" -pointsize 11 -background '#C4C9D0' -fill '#1E2126' \
  -geometry '160x160>+16+6' -tile 10x "${files[@]}" png:- |
  convert-im6.q16 png:- -depth 8 -strip -set comment "$(echo $names)" -define png:exclude-chunk=date,time "$sheet"
echo "contact sheet: $sheet"
