#!/usr/bin/env bash
# The layer pane on a screen of twice the density (IKZ_HD_FACTOR=2, as the
# screen's scale would give it): its rows, their names and the selected
# row's frame look as at the ordinary density, not drawn at half their size
# in a corner of each row.  The two panes are compared blurred, so that the
# finer artwork and text of the double density count for nothing.
# Usage: layer-pane-dense-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

pane_still() {
  local x y w h
  read -r x y w h <<<"$(frame_of "$pane")"
  import-im6.q16 -window root -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "$work/pane-a.png"
  import-im6.q16 -window root -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "$work/pane-b.png"
  same "$work/pane-a.png" "$work/pane-b.png"
}

# Two layers, the top one selected, and the pane shown; its picture as
# $work/$1.png.  The pane is hidden again before the quit, so that each
# start shows it by the menu.
pane_at() {
  start
  await "no untitled document" title_is "Untitled @ 100.0 %"
  keys ctrl+l
  await "Ctrl+L adds no layer" titled "Untitled*"
  menu Window 4
  keys Return
  await "Window > Layer Editor shows no pane" layer_pane
  await "the pane does not settle" pane_still
  mv "$work/pane-b.png" "$work/$1.png"
  menu Window 4
  keys Return
  quit_discarding_if_asked
}

pane_at plain
IKZ_HD_FACTOR=2 pane_at dense

for shot in plain dense; do
  convert-im6.q16 "$work/$shot.png" -blur 0x2 "$work/$shot-blurred.png"
done
read -r w h <<<"$(identify-im6.q16 -format '%w %h' "$work/plain.png")"
[ "$(identify-im6.q16 -format '%w %h' "$work/dense.png")" = "$w $h" ] || fail "the dense pane has another size"
differing=$(compare-im6.q16 -metric AE -fuzz 10% "$work/plain-blurred.png" "$work/dense-blurred.png" null: 2>&1 || true)
# Drawn at half size, the names, the pictures and the frame differ in
# about one pixel of twenty.
[ "$differing" -lt $((w * h / 100)) ] ||
  fail "the dense pane differs from the plain one in $differing of $((w * h)) pixels"
echo "dense layer pane test passed ($differing)"
