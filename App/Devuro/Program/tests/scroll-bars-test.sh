#!/usr/bin/env bash
# The canvas scroll bars in the real program (run inside xvfb-run): a red and
# blue picture larger than the view at actual size shows no bar while
# "Enable canvas scroll bars" is off (the factory setting); ticked on the
# preferences dialog's Canvas page by keyboard and confirmed, a bar shows at
# the view's right and one at its bottom, while the whole picture fitted to
# the view (Ctrl+0) shows neither; the setting is in the user preference
# file, and cleared again the bars go.
# Usage: scroll-bars-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

mkdir -p "$work/pictures"
convert-im6.q16 -size 1000x1400 xc:red -size 1000x1400 xc:blue +append "$work/pictures/large.png"
start "$work/pictures/large.png"
opened() { [[ "$(title)" == "large.png @ "*" %" ]]; }
await "the picture did not open: $(title)" opened

# How many pixels of a strip of the window are neither the picture's red or
# blue nor the grey about the canvas: a bar's own colours.
strip_pixels() { # area
  shot "$work/strip.png" "$1"
  convert-im6.q16 "$work/strip.png" -fill black -opaque red -opaque blue -opaque '#808080' -fill white +opaque black \
    -format '%[fx:round(mean*w*h)]' info:
}
read -r _ _ w h <<<"$(geometry)"
right="12x200+$((w - 12))+$((h / 2 - 100))"
bottom="200x12+$((w / 2 - 100))+$((h - 12))"
bars_shown() { (($(strip_pixels "$right") > 12 * 200 * 8 / 10 && $(strip_pixels "$bottom") > 12 * 200 * 8 / 10)); }
no_bars() { (($(strip_pixels "$right") < 12 * 200 / 10 && $(strip_pixels "$bottom") < 12 * 200 / 10)); }
actual_size() {
  keys ctrl+alt+0
  await "Ctrl+Alt+0 does not show the actual size: $(title)" title_is "large.png @ 100.0 %"
}
# The dialog, once two shots of it in a row agree, differs from the shot in
# $1: each key has been taken.
dialog_still() {
  import-im6.q16 -window "$prefs" -depth 8 "$work/a.png"
  import-im6.q16 -window "$prefs" -depth 8 "$work/b.png"
  same "$work/a.png" "$work/b.png"
}
changed_from() { dialog_still && ! same "$1" "$work/b.png"; }
key_taken() { # key
  keys "$1"
  await "the dialog does not take $1" changed_from "$work/dialog.png"
  mv "$work/b.png" "$work/dialog.png"
}
# The Canvas page's first box by keyboard: Ctrl+, opens the dialog on its
# first page, Ctrl+Tab twice turns to Canvas, Tab goes from the tab bar to
# the box and Space ticks or clears it; Return is OK.
toggle_scroll_bars() {
  focus_window
  keys ctrl+comma
  await "Ctrl+, shows no preferences dialog" named_window 'Preferences'
  prefs=$(named_window 'Preferences')
  xdotool windowfocus --sync "$prefs"
  await "the dialog does not settle" dialog_still
  mv "$work/b.png" "$work/dialog.png"
  for key in ctrl+Tab ctrl+Tab Tab space; do key_taken "$key"; done
  keys Return
  await "OK leaves the dialog up" eval '! named_window Preferences'
  focus_window
}
scroll_bar_preference() {
  xmllint --xpath "string(//*[@name='UseScrollBar']/@value)" "$preferences/userPreferences.xml" 2>/dev/null
}
preference_is() { [ "$(scroll_bar_preference)" = "$1" ]; }

actual_size
await "bars show with the factory setting" no_bars
toggle_scroll_bars
await "the preference file does not come to hold true for the bars" preference_is true
await "no scroll bars at the right and bottom of the enlarged picture" bars_shown
keys ctrl+0
await "bars show with the whole picture in the view" no_bars
actual_size
await "the bars do not come back at actual size" bars_shown
toggle_scroll_bars
await "the preference file does not come to hold false for the bars" preference_is false
await "the bars stay when cleared" no_bars
quit_discarding_if_asked
echo "scroll bars test passed"
