#!/usr/bin/env bash
# The guides' pictures in the program (run inside xvfb-run, at the density of
# QT_SCALE_FACTOR): on a white 1200 x 800 picture, E shows the default
# ellipse and F the French curve's second template, each with its handles at
# their places, its outline and its picture inside; a pen pressed beside
# either hides the handles and leaves the outline alone at about 0.3 of its
# contrast until it is lifted.  Each screen is kept in SHOTS to be looked at.
# Usage: guide-pictures-test.sh PROGRAM RESOURCES SHOTS
set -euo pipefail
program=$1 resources=$2 shots=$3
check=$(dirname "$0")/guide-pictures-check.py
source "$(dirname "$0")/screen-test-lib.sh"
export IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1
k=${QT_SCALE_FACTOR:-1}
mkdir -p "$shots"
program_beside "$program" "$resources"

width=1200 height=800
convert-im6.q16 -size ${width}x${height} xc:white "$work/white.png"
start_program "$work/bin/Devuro" --appwidth=1300 --appheight=1000 "$work/white.png"
window=$(window_line "white.png @ 100.0 %" | awk '{print $1}')
xdotool windowactivate --sync "$window" 2>/dev/null || true
# The pointer waits over the menu bar, away from every handle.
xdotool mousemove 5 5

# The screen once the picture shows and two screens in a row agree.
settled() { # name
  rm -f "$work/previous.ppm"
  for ((until = SECONDS + 90; SECONDS < until; )); do
    screen
    [ -f "$work/previous.ppm" ] && cmp -s "$work/screen.ppm" "$work/previous.ppm" &&
      python3 "$check" picture "$work/screen.ppm" $width $height 2>/dev/null && {
      mv "$work/screen.ppm" "$work/$1.ppm"
      return 0
    }
    mv "$work/screen.ppm" "$work/previous.ppm"
  done
  fail "the screen does not settle ($1)"
}
keep() { convert-im6.q16 "$work/$1.ppm" "$shots/$1-at-scale$k.png"; }
# Looks for a minute and a half until the check passes on the screen; keeps
# the last screen either way.
until_shows() { # name check-arguments...
  local name=$1 out=""
  shift
  for ((until = SECONDS + 90; SECONDS < until; )); do
    screen
    out=$(python3 "$check" "$1" "$work/screen.ppm" "${@:2}" 2>"$work/why") && break
    out=""
  done
  mv "$work/screen.ppm" "$work/$name.ppm"
  keep "$name"
  [ -n "$out" ] || fail "$name: $(cat "$work/why")"
  echo "$out"
}

settled base
for guide in ellipse template; do
  [ "$guide" = ellipse ] && xdotool key e || xdotool key f
  placed=$(until_shows "$guide" shown "$work/base.ppm" "$resources" "$k" "$guide" $width $height)
  read -r cx cy sign <<<"$placed"
  settled "$guide-shown"
  # A pen pressed inside the guide's left part, off every handle, and moved a
  # little: a stroke along the guide there, while its right part is looked
  # at.  The screen's pixels are the pointer's.
  sx=$((${cx%.*} - 250)) sy=$((${cy%.*} + 40))
  xdotool mousemove "$sx" "$sy" mousedown 1
  for i in 1 2 3 4 5; do xdotool mousemove "$sx" $((sy + i * 4)); done
  until_shows "$guide-stroking" stroking "$work/$guide-shown.ppm" "$resources" "$k" "$guide" $width $height \
    "$cx" "$cy" "$sign"
  xdotool mouseup 1
  xdotool mousemove 5 5
  # The picture white again for the next guide.
  xdotool key ctrl+z
done
echo "guide pictures test passed"
