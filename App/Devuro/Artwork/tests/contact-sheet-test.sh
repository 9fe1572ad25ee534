#!/usr/bin/env bash
# The committed contact sheet shows the set the manifests name: its list of
# names, kept in the sheet's PNG comment, is the manifests' list in order.
# Usage: contact-sheet-test.sh SHEET ARTWORK-FOLDER
set -euo pipefail
sheet=$1 folder=$2
[ -f "$sheet" ] || { echo "FAIL: no contact sheet at $sheet" >&2; exit 1; }
shown=$(identify -format '%c' "$sheet" | tr ' ' '\n')
listed=$("$folder/contact-sheet-names.sh" "$folder")
if [ "$shown" != "$listed" ]; then
  echo "FAIL: the contact sheet is stale; run $folder/contact-sheet.sh <build>/App/Devuro/Resources" >&2
  diff <(echo "$listed") <(echo "$shown") | head -20 >&2
  exit 1
fi
echo "contact sheet names all $(echo "$listed" | wc -l) images"
