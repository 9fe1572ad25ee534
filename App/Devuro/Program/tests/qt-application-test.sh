#!/usr/bin/env bash
# The real program under an X server (run inside xvfb-run) wears the shipped
# style sheet: its menu bar shows the background colour that only the style
# sheet's rule gives it.  A menu opened by keyboard closes when another
# program takes the focus.
# Usage: qt-application-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1 resources=$2
source "$(dirname "$0")/screen-test-lib.sh"
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; [ -n "${other:-}" ] && kill "$other" 2>/dev/null; rm -rf "$work"' EXIT
# The style sheet's menu bar background.
bar_colour="#E9E7EC"

program_beside "$program" "$resources"
[ -f "$resources/StyleSheet.qss" ] || fail "no style sheet in $resources"

hide_tool_bar
start_untitled "$work/bin/Devuro" 1024 700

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
