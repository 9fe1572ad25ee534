#!/usr/bin/env bash
# The guides in the program, tried as a new user would (run inside
# xvfb-run): a white picture opens, R turns the ruler on, a wavy drag of the
# mouse paints and Ctrl+S saves; the saved picture's paint lies in one
# straight band along the ruler's line through the middle of the view,
# whatever the mouse's waves.  Then E turns the ellipse guide on in the
# ruler's place, and a second wavy drag paints along the ellipse shown; F
# puts the French curve's second template there, and a third wavy drag
# paints along its outline.
# Usage: guide-strokes-test.sh PROGRAM
set -euo pipefail
program=$1
check=$(dirname "$0")/guide-strokes-check.py
source "$(dirname "$0")/screen-test-lib.sh"
export IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1

mkdir -p "$work/pictures"
width=900 height=700
convert-im6.q16 -size ${width}x${height} xc:white "$work/pictures/white.png"

start_program "$program" --appwidth=1400 --appheight=900 "$work/pictures/white.png"

# The title names the open picture, with a star while it has unsaved paint.
window=""
for ((until = SECONDS + 60; SECONDS < until; )); do
  window=$(xdotool search --name '^white\.png @ ' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
done
[ -n "$window" ] || fail "the picture did not open: $(cat "$work/log")"
read -r wx wy ww wh < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}')

# Once the title shows unsaved paint, Ctrl+S, until the title shows it saved.
save() {
  for ((until = SECONDS + 60; SECONDS < until; )); do
    xdotool search --name '^white\.png\* @ ' >/dev/null 2>&1 && break
  done
  xdotool key ctrl+s
  for ((until = SECONDS + 60; SECONDS < until; )); do
    xdotool search --name '^white\.png @ ' >/dev/null 2>&1 && return
  done
  fail "the picture was not saved: $(xdotool getwindowname "$window")"
}

# The middle of the window lies on the canvas, where the ruler first shows.
cx=$((wx + ww / 2)) cy=$((wy + wh / 2))
xdotool mousemove $cx $cy
xdotool windowactivate --sync "$window" 2>/dev/null || true

# The screen before the guide, once the picture shows and two screens in a
# row agree: the guides are looked for away from what is dark there (the
# on-canvas controls).
settled=""
for ((until = SECONDS + 90; SECONDS < until; )); do
  import-im6.q16 -window root -depth 8 "$work/base.ppm"
  if python3 "$check" picture "$work/base.ppm" $width $height 2>"$work/why" &&
    [ -f "$work/previous.ppm" ] && cmp -s "$work/base.ppm" "$work/previous.ppm"; then
    settled=yes
    break
  fi
  mv "$work/base.ppm" "$work/previous.ppm"
done
[ -n "$settled" ] || fail "the picture does not settle on the screen: $(cat "$work/why")"
xdotool key r

# The canvas is composed after the window maps: look until the picture shows
# crossed by the ruler, for at most a minute and a half.
line=""
for ((until = SECONDS + 90; SECONDS < until; )); do
  import-im6.q16 -window root -depth 8 "$work/screen.ppm"
  line=$(python3 "$check" ruler "$work/screen.ppm" $width $height "$work/base.ppm" 2>"$work/why") && break
  line=""
done
[ -n "$line" ] || fail "the ruler does not show on the picture: $(cat "$work/why")"
read -r sign offset <<<"$line"

# A wavy drag across the middle, pressed well off the ruler's handles.
xdotool mousemove $((cx - 260)) $((cy - 60)) mousedown 1
for i in $(seq 0 52); do
  wave=$(( (i % 8 < 4 ? i % 4 : 4 - i % 4) * 40 - 80 ))
  xdotool mousemove $((cx - 260 + i * 10)) $((cy + wave))
done
xdotool mouseup 1

save

python3 "$check" stroke "$work/pictures/white.png" "$sign" "$offset" || fail "the stroke does not follow the ruler"
cp "$work/pictures/white.png" "$work/ruler.png"

xdotool key e
centre=""
for ((until = SECONDS + 90; SECONDS < until; )); do
  import-im6.q16 -window root -depth 8 "$work/screen.ppm"
  centre=$(python3 "$check" outline "$work/screen.ppm" $width $height "$work/ruler.png" "$work/base.ppm" 2>"$work/why") && break
  centre=""
done
[ -n "$centre" ] || fail "the ellipse does not show on the picture: $(cat "$work/why")"
# Round the lower half of the ellipse, weaving a quarter in and out of it,
# pressed off its handles.
path=$(awk -v cx=$cx -v cy=$cy 'BEGIN { for (i = 0; i <= 30; i++) { t = (200 + 5 * i) * 3.14159265 / 180;
  f = (i % 2 ? 0.75 : 1.25); printf "%d %d\n", cx + 300 * f * cos(t), cy - 100 * f * sin(t) } }')
read -r px py <<<"$(head -1 <<<"$path")"
xdotool mousemove "$px" "$py" mousedown 1
while read -r px py; do xdotool mousemove "$px" "$py"; done <<<"$path"
xdotool mouseup 1
save
read -r ex ey <<<"$centre"
python3 "$check" along "$work/ruler.png" "$work/pictures/white.png" "$ex" "$ey" ||
  fail "the stroke does not follow the ellipse"
cp "$work/pictures/white.png" "$work/ellipse.png"

xdotool key f
sign=""
for ((until = SECONDS + 90; SECONDS < until; )); do
  import-im6.q16 -window root -depth 8 "$work/screen.ppm"
  sign=$(python3 "$check" template "$work/screen.ppm" $width $height "$ex" "$ey" "$work/ellipse.png" "$work/base.ppm" 2>"$work/why") && break
  sign=""
done
[ -n "$sign" ] || fail "the French curve does not show on the picture: $(cat "$work/why")"
# A wavy drag across the middle, pressed off the template's handles.
xdotool mousemove $((cx - 200)) $((cy - 40)) mousedown 1
for i in $(seq 0 40); do
  wave=$(( (i % 8 < 4 ? i % 4 : 4 - i % 4) * 30 - 60 ))
  xdotool mousemove $((cx - 200 + i * 10)) $((cy + wave))
done
xdotool mouseup 1
save
python3 "$check" curve "$work/ellipse.png" "$work/pictures/white.png" "$ex" "$ey" "$sign" ||
  fail "the stroke does not follow the French curve"
echo "guide strokes test passed"
