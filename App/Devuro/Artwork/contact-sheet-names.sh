#!/usr/bin/env bash
# Prints the names every manifest in the folder lists, in order, one a line.
# Usage: contact-sheet-names.sh ARTWORK-FOLDER
set -euo pipefail
for manifest in "$1"/*.artwork; do
  sed -e 's/#.*//' "$manifest" | awk 'NF { print $1 }'
done
