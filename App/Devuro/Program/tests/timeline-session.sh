# The timeline pane in the real program, for the timeline's tests: sourced
# after program-session.sh.
#
# The pane's layout, in points from its top-left corner: a rule, the range
# bar 16 high over the frame strip 87 high (headers 22, thumbnails 64), then
# two rules; left to right an 18-point grip, the left palette 80 wide (under
# the first-frame and playback-start boxes its two rows of 40-point buttons:
# Add keyframe and Insert empty frame over Duplicate and Delete), the middle
# column of 1100 - 316 points, and the right palette, whose bottom row is
# the transport (Goto beginning, Previous frame, Play, Next frame, Play all)
# under the top row's playback-end and frame-count boxes (40 wide, the
# box's frame at 2 points from their left, orange while it is edited).
add_keyframe=(38 44)
frame_count=(942 10) frame_count_edge=(924 10) editing_orange=232,119,46
play=(982 84)
next_frame=(1022 84)
strip_x=98 strip_width=784 strip_top=17

# File > New FlipBook > New Empty FlipBook... (the submenu's first item) on
# the untitled canvas, its settings taken as offered, or with the width,
# height and frame count typed; sets pane to the timeline pane it docks
# under the canvas.
new_empty_flipbook() {
  await "no untitled document" title_is "Untitled @ 100.0 %"
  menu File 1
  keys Right Return
  await "New Empty FlipBook... asks no settings" named_window "New FlipBook Settings"
  xdotool windowfocus --sync "$(named_window "New FlipBook Settings")"
  if [ $# = 3 ]; then
    # Down the form from the width: height, frame rate, frame count.
    xdotool type "$1"
    keys Tab
    xdotool type "$2"
    keys Tab Tab
    xdotool type "$3"
  fi
  keys Return
  await "Return leaves the settings up" eval '! named_window "New FlipBook Settings"'
  await "no timeline pane docks under the canvas" timeline_pane
}

# Sets pane to the timeline pane once it shows: the program's window of
# 1100 x 106 points along the main window's bottom edge.
timeline_pane() {
  local id x y w h wx wy ww wh
  read -r wx wy ww wh <<<"$(geometry)"
  for id in $(shown_windows); do
    read -r x y w h <<<"$(frame_of "$id")"
    if [ "$w" = 1100 ] && [ "$h" = 106 ] && [ $((y + h)) = $((wy + wh)) ]; then
      pane=$id
      return 0
    fi
  done
  return 1
}
press() { xdotool mousemove --sync --window "$pane" "$1" "$2" click 1; }
# The x in the pane of a place in cell i (from 0) of n frames, at the
# given hundredths of the cell from its left, rounded as the cells' edges.
cell_x() { echo $((strip_x + (strip_width * ($1 * 100 + $3) + $2 * 50) / ($2 * 100))); }
# The pixel at (x, y) of the pane is the colour "r,g,b".
pixel_is() {
  local x y w h
  read -r x y w h <<<"$(frame_of "$pane")"
  [ "$(import-im6.q16 -window root -crop "1x1+$((x + $1))+$((y + $2))" -depth 8 txt:- |
    awk 'NR==2{print $2}')" = "($3)" ]
}
# The range bar's thumb covers its whole track: along the bar's middle row,
# between the palettes' shadows, the thumb's grey at both ends and nowhere
# the track's lighter grey (the handles' grips and the body's numbers are
# white).
thumb_spans_track() {
  local x y w h
  read -r x y w h <<<"$(frame_of "$pane")"
  import-im6.q16 -window root -crop "$((strip_width - 8))x1+$((x + strip_x + 4))+$((y + 9))" -depth 8 txt:- |
    awk -v last=$((strip_width - 9)) 'NR > 1 { split($1, at, ","); colour[at[1]] = $3 }
      END { for (i in colour) if (colour[i] == "#CDD2D8") exit 1
            exit !(colour[0] == "#6F7884" && colour[last] == "#6F7884") }'
}
# Saves the flipbook as the path with Ctrl+Shift+S and checks that it reads
# back with the key frames given ("1 2 ...").
save_and_read_back() {
  local book=$1 read_back
  keys ctrl+shift+s
  dialog "Ctrl+Shift+S shows no save panel"
  xdotool type "$book"
  keys Return
  await "the flipbook is not saved" test -s "$book"
  await "no saved title" title_is "${book##*/} @ 100.0 %"
  read_back=$("$tool" read "$book" 2>/dev/null | grep '^keys') || fail "the saved flipbook does not open"
  [ "$read_back" = "keys $2" ] || fail "read back: $read_back"
}
