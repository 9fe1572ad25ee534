# The tool bar's buttons as a user sees them, for the tests that drive the
# real program (sourced after program-session.sh, with s the scale, 1 or 2).
# shellcheck shell=bash
# tool_bar sets bar to the bar's window once it shows; bar_at reads its
# corner; button_colours X, darkest X and pressed_look X read the 40-point
# button X points from the bar's left; click_button X clicks it.
# Points from the bar's top-left corner: an 18-point grip, then Undo and
# Redo, a 5-point separator and the canvas button, another separator and the
# Select button, each 40 wide, 2 below the bar's top edge.
undo_x=$((18 * s)) canvas_x=$((103 * s)) select_x=$((148 * s)) button_y=$((2 * s)) side=$((40 * s))

# Sets bar to the program's window of 906 x 44 points, once it shows.
tool_bar() {
  local id x y w h
  for id in $(shown_windows); do
    read -r x y w h <<<"$(frame_of "$id")"
    if [ "$w" = $((906 * s)) ] && [ "$h" = $((44 * s)) ]; then
      bar=$id
      return 0
    fi
  done
  return 1
}
no_tool_bar() { ! tool_bar; }
# The bar's top-left corner on the screen.
bar_at() { read -r bar_x bar_y _ <<<"$(frame_of "$bar")"; }
docked_under_the_menu_bar() {
  tool_bar || return 1
  bar_at
  local x y w h
  read -r x y w h <<<"$(geometry)"
  [ "$bar_x" = $((x + w / 2 - 453 * s)) ] && [ "$bar_y" -gt "$y" ] && [ "$bar_y" -lt $((y + 40 * s)) ]
}
# The colours of a 40-point button, one a line, as "R G B".
button_colours() {
  bar_at
  import-im6.q16 -window root -crop "${side}x${side}+$((bar_x + $1))+$((bar_y + button_y))" -depth 8 txt:- |
    sed -n 's/.*srgba\?(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
# The darkest shade of a button (the least red, green or blue).
darkest() { button_colours "$1" | awk 'BEGIN{m=255} {for(i=1;i<=3;i++) if($i<m) m=$i} END{print m}'; }
# The button shows the pressed background: most of it is the accent.
pressed_look() {
  [ "$(button_colours "$1" | awk '$1>200 && $2>100 && $2<140 && $3<80' | wc -l)" -gt $((600 * s * s)) ]
}
click_button() {
  bar_at
  xdotool mousemove --sync $((bar_x + $1 + side / 2)) $((bar_y + button_y + side / 2)) click 1
}

