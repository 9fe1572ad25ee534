#!/usr/bin/env bash
# The real program under an X server (run inside xvfb-run) wears the shipped
# style sheet: its menu bar shows the background colour that only the style
# sheet's rule gives it.  A menu opened by keyboard closes when another
# program takes the focus.
# Usage: qt-application-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1 resources=$2
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; [ -n "${other:-}" ] && kill "$other" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run IKZ_TURN_OFF_VEK=1 QT_QPA_PLATFORM=xcb
fail() { echo "FAIL: $*" >&2; exit 1; }
# The style sheet's menu bar background.
bar_colour="#E9E7EC"

# The program finds its style sheet in "Resources" beside its executable: a
# link of the build's program beside a link to the build's resources.
mkdir "$work/bin"
ln "$program" "$work/bin/Devuro" 2>/dev/null || cp "$program" "$work/bin/Devuro"
ln -s "$resources" "$work/bin/Resources"
[ -f "$resources/StyleSheet.qss" ] || fail "no style sheet in $resources"

mkfifo "$work/ready"
IKZ_TEST_READY_FD=3 "$work/bin/Devuro" --appwidth=1024 --appheight=700 3>"$work/ready" >"$work/log" 2>&1 &
pid=$!
read -r -t 60 line <"$work/ready" || fail "no first turn of the loop"
[ "$line" = ready ] || fail "the probe said '$line'"

info=""
for _ in $(seq 1 100); do
  info=$(xwininfo -root -tree | grep '"Untitled @ 100.0 %"' | grep -E ' 1024x700\+' || true)
  [ -n "$info" ] && break
  xwininfo -root >/dev/null   # a round trip to the server, not a pause
done
[ -n "$info" ] || { xwininfo -root -tree >&2; fail "no top-level window of 1024 x 700"; }
id=$(echo "$info" | awk '{print $1}' | head -n1)
geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
read -r x y <<<"$geometry"

# Most of the menu bar's strip is its background; look again until the
# window has been drawn.
share=0 styled=no
for _ in $(seq 1 100); do
  import-im6.q16 -window root "$work/screen.png"
  share=$(convert-im6.q16 "$work/screen.png" -crop "1024x16+$x+$((y + 2))" +repage \
            -fill black +opaque "$bar_colour" -fill white -opaque "$bar_colour" -colorspace Gray \
            -format '%[fx:mean]' info:)
  if awk -v s="$share" 'BEGIN { exit !(s > 0.5) }'; then
    styled=yes
    break
  fi
done
[ "$styled" = yes ] || fail "the menu bar is not in the style sheet's colour (share $share): $(cat "$work/log")"

# The program's shown top-level windows other than the main window: its open
# menus.
menus() {
  for w in $(xwininfo -root -tree | grep '"Brenvik Inkmoor": ("Devuro"' | awk '{print $1}'); do
    xwininfo -id "$w" | grep -q IsViewable && echo "$w"
  done
  return 0
}
# Alt gives the keys to the menu bar, Down opens its first menu.
xdotool windowfocus --sync "$id"
xdotool key alt
xdotool key Down
menu=""
for _ in $(seq 1 300); do
  menu=$(menus | head -n1)
  [ -n "$menu" ] && break
done
[ -n "$menu" ] || { xwininfo -root -tree >&2; fail "no menu opened by keyboard"; }

# Another program takes the focus: the menu closes.
xmessage -name devuroOther "another program" &
other=$!
other_id=""
for _ in $(seq 1 300); do
  other_id=$(xwininfo -root -tree | grep -F '("devuroOther"' | awk '{print $1}' | head -n1 || true)
  [ -n "$other_id" ] && break
done
[ -n "$other_id" ] || fail "the other program's window did not appear"
xdotool windowfocus --sync "$other_id"
closed=no
for _ in $(seq 1 300); do
  if ! xwininfo -id "$menu" | grep -q IsViewable; then
    closed=yes
    break
  fi
done
[ "$closed" = yes ] || fail "the menu stayed open in the background"
echo "Qt application test passed (menu bar $share in the style sheet's colour, the menu closed)"
