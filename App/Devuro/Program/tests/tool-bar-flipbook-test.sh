#!/usr/bin/env bash
# The tool bar when a flipbook is current, in the real program (run inside
# xvfb-run): File > New FlipBook > New Empty FlipBook... and Return take
# Crop out of the bar, whose window narrows with it to 866 by 44 and shows
# the bar's grip at its right end, not black.
# Usage: tool-bar-flipbook-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"
. "$(dirname "$0")/timeline-session.sh"

# Sets bar to the tool bar's window once it is WIDTH wide (44 high).
bar_of_width() {
  local id
  for id in $(shown_windows); do
    if [ "$(frame_of "$id" | cut -d' ' -f3-)" = "$1 44" ]; then
      bar=$id
      return 0
    fi
  done
  return 1
}
# The bar's last four columns are mostly light, as its grip is drawn (a
# window wider than the bar shows black there).
drawn_end() {
  import-im6.q16 -window "$bar" -depth 8 "$work/bar.png"
  convert-im6.q16 "$work/bar.png" -gravity east -crop 4x44+0+0 +repage -colorspace gray \
    -format '%[fx:mean > 0.5 ? 1 : 0]' info: | grep -qx 1
}

start --appwidth=1280 --appheight=800
await "no tool bar 906 wide at the start" bar_of_width 906
new_empty_flipbook
await "the tool bar's window does not narrow to 866 without Crop: $(for id in $(shown_windows); do frame_of "$id"; done | tr '\n' ';')" bar_of_width 866
await "the narrowed bar's right end is black" drawn_end
focus_window
quit_discarding_if_asked
echo "tool bar flipbook test passed"
