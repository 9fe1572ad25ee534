#!/usr/bin/env bash
# The floating panels a painter moved, kept across a quit (run inside
# xvfb-run): the fill tool's options bar dragged by its grip off its dock
# under the tool bar (at the next start it is built empty at its stored
# centre and grows to its buttons), the brush palette dragged by its title
# off its dock at the main window's left (the drag goes on past the undock,
# the palette shown all along), the brush library (Window > Brush Library)
# and the brush properties (open from the last quit) dragged by their
# titles, each to a place of its own below or beside the main window.
# After Ctrl+Q the next start shows each at the same frame and drawn as
# before the quit (the properties with their sections, though the library's
# first show chooses the brush before they show; the text masked where the
# platform draws it).  The palette dragged back onto its dock comes back
# docked there; the library (by Window > Brush Library) and the properties
# (by their close button) hidden before a quit stay hidden at the next start,
# with the Window menu showing the library unticked as it did before the
# quit, and the library's item shows it again.  The palette hidden then
# stays hidden after the next restart.
# Usage: brush-panels-restart-test.sh PROGRAM RESOURCES
program=$1 resources=$2
brush_palette=shown
. "$(dirname "$0")/program-session.sh"

# The window of the program titled TITLE and FRAME wide and high.
sized() { # title width height
  local id
  for id in $(shown_windows); do
    read -r _ _ w h <<<"$(frame_of "$id")"
    [ "$w $h" = "$2 $3" ] && [ "$(xdotool getwindowname "$id")" = "$1" ] && echo "$id" && return 0
  done
  return 1
}
bar_up() { bar=$(sized "Brenvik Inkmoor" 385 44); }
palette_up() { palette=$(sized "Brush Palette" 82 273); }
library_up() { library=$(sized "Brush Library" 384 487); }
properties_up() { properties=$(sized "Brush Properties" 304 700); }

# A drag from (X, Y) on the screen by (DX, DY), in small steps, each one
# taken by the server before the next.
drag() { # x y dx dy
  local i
  xdotool mousemove --sync "$1" "$2" mousedown 1
  for i in $(seq 1 10); do xdotool mousemove --sync $(($1 + $3 * i / 10)) $(($2 + $4 * i / 10)); done
  xdotool mouseup 1
}
# Drags the panel NAME (its window's variable) from the point (GX, GY) of
# its frame to the place (X, Y), until it shows there.
move() { # name gx gy x y
  local id=${!1} fx fy
  read -r fx fy _ <<<"$(frame_of "$id")"
  drag $((fx + $2)) $((fy + $3)) $(($4 - fx)) $(($5 - fy))
  at() { "${1}_up" && read -r fx fy _ <<<"$(frame_of "${!1}")" && [ "$fx $fy" = "$2 $3" ]; }
  await "the drag leaves the $1 at $(frame_of "${!1}"), not at $4 $5" at "$1" "$4" "$5"
}

# The panel's picture on the screen inside its shaped rim, with the text
# of the areas masked (x0,y0,x1,y1 in the panel); still: two shots in a row
# agree, the second kept as $work/NAME-b.png.
masks_bar="" masks_palette="0,0,81,19"
masks_library="0,0,383,19 10,70,300,120 5,135,100,155 5,208,100,228 5,316,100,336"
masks_properties="0,0,303,19 46,75,303,100 0,110,303,130 0,165,303,190 0,655,303,690"
panel_shot() { # name file
  local id=${!1} x y w h args=() m masks
  masks="masks_$1"
  read -r x y w h <<<"$(frame_of "$id")"
  for m in ${!masks}; do
    IFS=, read -r x0 y0 x1 y1 <<<"$m"
    args+=(-draw "rectangle $x0,$y0 $x1,$y1")
  done
  import-im6.q16 -window root -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "$2"
  # The frame's outer pixels and rounded corners are shaped: what lies
  # under them shows.
  mogrify-im6.q16 -fill magenta "${args[@]}" -shave 3x3 "$2"
}
still() { # name
  "${1}_up" || return 1
  panel_shot "$1" "$work/$1-a.png"
  panel_shot "$1" "$work/$1-b.png"
  same "$work/$1-a.png" "$work/$1-b.png"
}
as_before() { still "$1" && same "$work/$1-before.png" "$work/$1-b.png"; }

# The Window menu opened by the keyboard, shot whole as its window once
# drawn, then closed: $work/NAME.png.  The pointer rests off every window
# meanwhile, where no tooltip comes up.
window_menu_shot() { # name
  local id
  xdotool mousemove --sync 1599 999
  shown_windows >"$work/windows"
  menu Window 0
  await "the Window menu does not open" question_up
  id=$(comm -13 "$work/windows" <(shown_windows) | tail -n1)
  menu_still() {
    import-im6.q16 -window "$id" -depth 8 "$work/menu-a.png" &&
      import-im6.q16 -window "$id" -depth 8 "$work/menu-b.png" && same "$work/menu-a.png" "$work/menu-b.png"
  }
  await "the Window menu does not settle" menu_still
  mv "$work/menu-b.png" "$work/$1.png"
  # The second Escape, which leaves the menu bar, waits until the menu is
  # gone: before, it could reach the closed menu.
  keys Escape
  menu_gone() { ! shown_windows | grep -qx "$id"; }
  await "the Window menu stays open" menu_gone
  keys Escape
}
file=$preferences/userPreferences.xml
stored() { xmllint --nonet --xpath "string(//*[@name='$1']/@value)" "$file"; }

bool_preference "$preferences" "QBrush Editor Visible" true false
# The fill tool has the key G.
bind_hotkey 687 71
start
await "no untitled document" title_is "Untitled @ 100.0 %"
await "no brush palette docked at the main window's left" palette_up
await "the brush properties open at the quit do not show" properties_up
docked_palette=$(frame_of "$palette")
menu Window 7
keys Return
await "Window > Brush Library shows no brush library" library_up
focus_window
keys g
await "G shows no options bar for the fill tool" bar_up

# The bar by its left grip, the others by their titles.
move bar 9 22 300 800

move palette 40 8 1100 620
move library 190 8 1180 100
move properties 150 8 790 290
panels="bar palette library properties"
for name in $panels; do
  await "the $name does not settle" still "$name"
  mv "$work/$name-b.png" "$work/$name-before.png"
  eval "frame_$name=\"\$(frame_of \"\$$name\")\""
done
focus_window
quit

start
await "no untitled document after the restart" title_is "Untitled @ 100.0 %"
focus_window
keys g
for name in $panels; do
  await "the $name open at the quit does not show at the next start" "${name}_up"
  was="frame_$name"
  now_there() { [ "$(frame_of "${!1}")" = "${!2}" ]; }
  await "the $name comes back at $(frame_of "${!name}"), not ${!was}" now_there "$name" "$was"
  await "the $name is drawn otherwise after the restart" as_before "$name"
done

# Dragged back by its title to where it was docked, the palette docks there
# again.
read -r dx dy _ <<<"$docked_palette"
move palette 40 8 "$dx" "$dy"
# The library by its menu item, whose tick goes with it, and the properties
# by their close button (left in their title).
window_menu_shot menu-library-shown
menu Window 7
keys Return
await "Window > Brush Library does not hide the library" eval '! library_up'
read -r fx fy _ <<<"$(frame_of "$properties")"
xdotool mousemove --sync $((fx + 11)) $((fy + 10)) click 1
await "the properties' close button does not hide them" eval '! properties_up'
window_menu_shot menu-library-hidden
same "$work/menu-library-shown.png" "$work/menu-library-hidden.png" &&
  fail "the Window menu shows the library's tick alike, shown or hidden"
focus_window
quit
[ "$(stored "QBrush Palette Dock Position")" = 4 ] ||
  fail "the palette docked back is stored at dock position '$(stored "QBrush Palette Dock Position")', not 4"
for name in "QBrush Library Visible" "QBrush Editor Visible"; do
  [ "$(stored "$name")" = false ] || fail "hidden at the quit, \"$name\" is stored as '$(stored "$name")'"
done

start
await "the palette docked at the quit does not show at the next start" palette_up
await "the palette docked at the quit comes back at $(frame_of "$palette"), not $docked_palette" \
  eval '[ "$(frame_of "$palette")" = "$docked_palette" ]'
# Once the menu shows the library unticked, as before the quit, the start
# has restored what it restores.
window_menu_shot menu-after-restart
same "$work/menu-library-hidden.png" "$work/menu-after-restart.png" ||
  fail "after the restart the Window menu shows otherwise than with the library hidden before it"
library_up && fail "the library hidden at the quit shows at the next start"
properties_up && fail "the properties hidden at the quit show at the next start"
menu Window 7
keys Return
await "Window > Brush Library does not show the library hidden at the last quit" library_up

# Hidden by Window > Brush Palette, the palette stays hidden at the next
# start, once the library open with it is back.
menu Window 6
keys Return
await "Window > Brush Palette does not hide the palette" eval '! palette_up'
quit
start
await "the library does not come back" library_up
palette_up && fail "the palette hidden at the quit shows at the next start"
quit
echo "brush panels restart test passed"
