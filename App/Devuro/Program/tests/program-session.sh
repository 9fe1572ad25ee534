# Shared steps of the tests that drive the real program as a user does (run
# inside xvfb-run; sourced, not run).  Each test sets `program` (the built
# executable) and `resources` (the artwork folder), then calls start.
#
# start ARGUMENTS...   fresh user folders, the program beside its resources,
#                      started (at $app_width x $app_height, else 1000 x 700)
#                      and its first loop turn awaited; sets pid, work,
#                      window (the main window's id)
# quit                 Ctrl+Q, no question asked; its exit status must be 0
# quit_discarding      Ctrl+Q, and "Don't Save" to the question it asks
# quit_discarding_if_asked   the same, when a question comes
# bool_preference FOLDER NAME VALUE DEFAULT   a preference file of one boolean
#                      in $preferences (the user's) or $shared
# bind_hotkey COMMAND KEY   the user's hotkeys file binding the command id to
#                      the Qt key code, before start
# darkest_saved FILE   the darkest grey (0 to 1) of a saved picture's first page
# await WHAT CHECK...  runs CHECK until it succeeds; the limit is a safety net
#                      for a program that never gets there, not a wait
# question_up          a window shown that was not there at the start (a
#                      dialog, a question, a menu); question_gone its end
# dialog [WHY]         waits for such a window and gives it the keyboard;
#                      dialog_gone is that window's end
# named_window TITLE   the id (xdotool's) of the shown top-level window whose
#                      whole title matches the extended regular expression
# title                the main window's title, as a window manager shows it
# titled NAME          the title names the document NAME, at any zoom
# save_as PATH         Save As by Ctrl+Shift+S, until the title names PATH's file
# tiff_size FILE       "WIDTH HEIGHT" of a TIFF's first directory
# keys KEY...          keystrokes to the focused window (xdotool key names)
# focus_window         the keyboard back to the main window, as after a
#                      dialog (there is no window manager to give it back)
# menu TITLE DOWNS     opens the menu bar's menu TITLE by the keyboard (Alt,
#                      Down, then Right to it) and moves DOWNS enabled items
#                      down from the first; Return then takes the item
# last_item TITLE      takes the last enabled item of the menu TITLE (Up from
#                      the first wraps to it)
# choose TITLE DOWNS   takes that item of the menu TITLE once the menu shows,
#                      and waits until the menu is gone
# menus_answer         everything handed to the program so far has been
#                      handled: the File menu opens, and closes with the menu bar
# shot FILE [AREA]     the main window as shown on the screen, or the area
#                      (WxH+X+Y in the window) of it
# settled FILE [AREA]  a shot once the window is drawn and two shots in a row
#                      agree (the canvas is composed after the window maps)
# same A B             two shots agree in every pixel (ImageMagick's AE 0)
# same_as_shot A [AREA] the window (or the area) shows A now
# stroke X0 Y0 X1 Y1   a drag of the left button, in the window's coordinates
# geometry             "X Y WIDTH HEIGHT" of the main window on the screen
# frame_of ID          the same of another window of the program
# first_stroke         on the new untitled canvas: $work/before.png, a shot of
#                      $canvas (the canvas about the stroke) before it, then
#                      the stroke, seen as the title's unsaved mark
# bind_hotkey CMD KEY...  the user's hotkeys file binding each command to its
#                      key code, before the start
# saved_canvas NAME    the new untitled canvas saved as $work/NAME.tif ($file),
#                      its composite kept as $work/plain.png; then saved SHOT
#                      keeps the file's composite as $work/SHOT.png, save WHY
#                      SHOT saves by Ctrl+S once WHY marked the title, and
#                      changed A B is the box ("W H X Y") where two shots differ
set -eEuo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/exit-status.sh"
. "$(dirname "${BASH_SOURCE[0]}")/closed-brush-palette.sh"
# A step that fails says which, rather than ending the test without a word.
trap 'fail "line $LINENO of ${BASH_SOURCE[0]##*/}: $BASH_COMMAND"' ERR
fail() { trap - ERR; echo "FAIL: $*" >&2; [ -n "${work:-}" ] && [ -f "$work/log" ] && sed 's/^/  log: /' "$work/log" >&2; exit 1; }

work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run IKZ_TURN_OFF_VEK=1 IKZ_TEST_NOT_FIRST_RUN=1 QT_QPA_PLATFORM=xcb
# The user's preference folder, and the shared one (whose values win).
preferences=$XDG_CONFIG_HOME/Brenvik/Inkmoor/8.0/Zarin
shared=$XDG_DATA_HOME/Brenvik/Inkmoor/8.0/Shared

await() {
  local what=$1
  shift
  for ((until = SECONDS + 90; SECONDS < until; )); do
    "$@" >/dev/null 2>&1 && return 0
  done
  fail "$what"
}

start() {
  # The program finds its pictures in "Resources" beside its executable.
  mkdir -p "$work/bin"
  [ -e "$work/bin/Devuro" ] || ln "$program" "$work/bin/Devuro" 2>/dev/null || cp "$program" "$work/bin/Devuro"
  [ -L "$work/bin/Resources" ] || ln -s "$(realpath "$resources")" "$work/bin/Resources"
  close_brush_palette
  # Its plugin libraries, opened on demand, beside it as in the build tree.
  for library in "$(dirname "$program")"/libDevuro*.so; do
    [ -e "$library" ] && ln -sf "$(realpath "$library")" "$work/bin/"
  done
  rm -f "$work/ready"
  mkfifo "$work/ready"
  IKZ_TEST_READY_FD=3 "$work/bin/Devuro" --appwidth="${app_width:-1000}" --appheight="${app_height:-700}" "$@" \
    3>"$work/ready" >>"$work/log" 2>&1 &
  pid=$!
  local line=""
  read -r -t 60 line <"$work/ready" || fail "no first turn of the loop"
  await "no main window" main_window
  focus_window
  shown_windows >"$work/windows"
}

# Sets window to the main window once it shows.  A search fails when a
# window of the program goes while it is being looked at (a passing one at
# the start), so it is asked again rather than taken as the answer.
main_window() {
  window=$(xdotool search --onlyvisible --pid "$pid" --name ' @ ' 2>/dev/null | head -n1)
  [ -n "$window" ]
}

# The program ended with status 0.
ended() {
  local status=0
  wait "$pid" || status=$?
  pid=""
  status=$(exit_status "$status" "$work/log")
  [ "$status" -eq 0 ] || fail "status $status after Quit"
}

quit() {
  keys ctrl+q
  ended
}

quit_discarding() {
  shown_windows >"$work/windows"
  keys ctrl+q
  dialog "Quit asks nothing about the unsaved changes"
  keys Tab space
  ended
}

# Ctrl+Q, and "Don't Save" if a question comes.  The windows shown before
# it (a tool's options bar among them, which the quit takes down) are no
# question.
quit_discarding_if_asked() {
  shown_windows >"$work/windows"
  keys ctrl+q
  ended_or_asked() { ! kill -0 "$pid" 2>/dev/null || question_up; }
  await "Quit neither ends nor asks" ended_or_asked
  if kill -0 "$pid" 2>/dev/null; then
    dialog
    keys Tab space
  fi
  ended
}

# A preference file (userPreferences.xml) in FOLDER holding one boolean.
bool_preference() {
  mkdir -p "$1"
  cat >"$1/userPreferences.xml" <<XML
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<userPreferences version="1.1">
  <bool name="$2" value="$3" default="$4"/>
</userPreferences>
XML
}

# The program's windows shown now.
# A window that goes while xdotool walks the tree ends its search with an X
# error: the walk is made again.
shown_windows() {
  local out=""
  for _ in 1 2 3 4 5 6 7 8; do
    out=$(xdotool search --onlyvisible --pid "$pid" --name '' 2>"$work/search.err") || true
    grep -q "X Error" "$work/search.err" || break
  done
  [ -z "$out" ] || sort <<<"$out"
}
# A window shown that was not shown at the start: a dialog or a question.
question_up() { [ -n "$(comm -13 "$work/windows" <(shown_windows))" ]; }
question_gone() { ! question_up; }
# A tool's options bar is up: a window of the program 44 high other than the
# tool bar (906 wide).  A tool's key is taken once its bar comes or goes.
options_bar_up() {
  local id x y w h
  for id in $(shown_windows); do
    read -r x y w h <<<"$(frame_of "$id")"
    [ "$h" = 44 ] && [ "$w" != 906 ] && return 0
  done
  return 1
}
options_bar_gone() { ! options_bar_up; }
# Waits for a dialog or question and gives it the keyboard.
# A window that goes again before it takes the keyboard (X refuses the
# focus) was no dialog: the wait goes on.
dialog() {
  local id
  for ((until = SECONDS + 90; SECONDS < until; )); do
    question_up || continue
    id=$(comm -13 "$work/windows" <(shown_windows) | tail -n1)
    if [ -n "$id" ] && timeout 20 xdotool windowfocus --sync "$id" 2>/dev/null; then
      dialog_window=$id
      return 0
    fi
  done
  fail "${1:-no dialog shows}"
}
dialog_gone() { ! shown_windows | grep -qx "$dialog_window"; }

named_window() {
  local id
  for id in $(xwininfo -root -tree | awk -v title="^\"$1\":" '$1 ~ /^0x/ && substr($0, index($0, "\"")) ~ title {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && { echo $((id)); return 0; }
  done
  return 1
}

# X refuses the keyboard to a window not shown at that moment (the main
# window may be mapped again as it starts): asked again until it takes it.
focus_window() {
  for ((until = SECONDS + 90; SECONDS < until; )); do
    timeout 20 xdotool windowfocus --sync "$window" 2>/dev/null && return 0
    main_window || true
  done
  fail "the main window does not take the keyboard"
}

title() { xdotool getwindowname "$window"; }
title_is() { [ "$(title)" = "$1" ]; }
# The title names NAME (the document's, with its mark), at any zoom.
titled() { [[ "$(title)" == "$1 @ "* ]]; }
# Save As by Ctrl+Shift+S to PATH from the main window, until the title
# names the file.
save_as() {
  focus_window
  shown_windows >"$work/windows"
  keys ctrl+shift+s
  dialog "Ctrl+Shift+S shows no save panel"
  xdotool type "$1"
  keys Return
  await "Save As does not name the document: $(title)" titled "${1##*/}"
}
# "WIDTH HEIGHT" of a TIFF's first directory.
tiff_size() {
  tiffinfo "$1" 2>/dev/null | sed -n 's/.*Image Width: \([0-9]*\) Image Length: \([0-9]*\).*/\1 \2/p' | head -n1
}

keys() { xdotool key --clearmodifiers "$@"; }

frame_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

shot() {
  local x y w h
  read -r x y w h <<<"$(geometry)"
  import-im6.q16 -window root -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "$1"
  [ -z "${2:-}" ] || mogrify-im6.q16 -crop "$2" +repage "$1"
}

# The number of pixels that differ between two pictures of one size.
differ() { compare-im6.q16 -metric AE "$1" "$2" null: 2>&1 || true; }
same() { [ "$(differ "$1" "$2")" = 0 ]; }

drawn_and_still() {
  shot "$work/settling-a.png" "${1:-}"
  [ "$(convert-im6.q16 "$work/settling-a.png" -format '%[fx:maxima]' info:)" != 0 ] || return 1
  shot "$work/settling-b.png" "${1:-}"
  same "$work/settling-a.png" "$work/settling-b.png"
}

settled() {
  await "the window does not settle" drawn_and_still "${2:-}"
  mv "$work/settling-b.png" "$1"
}

same_as_shot() {
  shot "$work/now.png" "${2:-}"
  same "$1" "$work/now.png"
}

stroke() {
  local x y w h
  read -r x y w h <<<"$(geometry)"
  xdotool mousemove $((x + $1)) $((y + $2)) mousedown 1
  for i in $(seq 1 20); do
    xdotool mousemove $((x + $1 + ($3 - $1) * i / 20)) $((y + $2 + ($4 - $2) * i / 20))
  done
  xdotool mouseup 1
}

# The menu bar's menus, in the order it shows them.
menu_position() {
  case $1 in
  File) echo 0 ;; Edit) echo 1 ;; Image) echo 2 ;; Window) echo 3 ;;
  # The Action menu shows when IKZ_ACTION is set, before Help.
  Action) [ -n "${IKZ_ACTION:-}" ] && echo 4 || fail "no Action menu without IKZ_ACTION" ;;
  Help) [ -n "${IKZ_ACTION:-}" ] && echo 5 || echo 4 ;;
  *) fail "no menu $1 in the menu bar" ;;
  esac
}

menu() {
  local rights
  rights=$(menu_position "$1")
  focus_window
  keys alt Down
  for ((i = 0; i < rights; i++)); do keys Right; done
  for ((i = 0; i < $2; i++)); do keys Down; done
}

last_item() {
  menu "$1" 0
  keys Up Return
}

choose() {
  menu "$1" "$2"
  await "the $1 menu does not open" question_up
  keys Return
  await "the $1 menu stays open" question_gone
}

# A key that comes before the program has let the keyboard go with a closing
# menu reaches that menu: the second Escape, which leaves the menu bar, waits
# until the menu is gone.
menus_answer() {
  menu File 0
  await "the File menu does not open" question_up
  keys Escape
  await "the File menu stays open" question_gone
  keys Escape
}

# The pointer rests where the stroke ends for every shot; the shots hold the
# canvas about the stroke, away from the tool ring (whose undo and redo
# buttons follow the history) and the pads.
canvas=600x300+250+200
first_stroke() {
  await "no untitled document" title_is "Untitled @ 100.0 %"
  local x y
  read -r x y _ <<<"$(geometry)"
  xdotool mousemove $((x + 600)) $((y + 380))
  settled "$work/before.png" $canvas
  stroke 380 300 600 380
  await "the stroke leaves the title unmarked: $(title)" title_is "Untitled* @ 100.0 %"
}

bind_hotkey() {
  mkdir -p "$preferences"
  {
    echo '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    echo '<hotkeys version="1.0">'
    while [ $# -ge 2 ]; do
      echo "  <command cmdId=\"$1\" key=\"$2\"/>"
      shift 2
    done
    echo '</hotkeys>'
  } >"$preferences/customizedHotkeys.xml"
}

saved_canvas() {
  await "no untitled document" title_is "Untitled @ 100.0 %"
  file=$work/$1.tif
  save_as "$file"
  saved plain
}
saved() { convert-im6.q16 "$file[0]" -alpha off "$work/$1.png" 2>/dev/null; }
save() {
  local name=${file##*/}
  await "$1 leaves the title unmarked: $(title)" titled "$name*"
  keys ctrl+s
  await "Ctrl+S leaves the title marked: $(title)" title_is "$name @ 100.0 %"
  saved "$2"
}
changed() {
  convert-im6.q16 "$work/$1.png" "$work/$2.png" -compose difference -composite -threshold 10% \
    -format '%@' info: | sed 's/[x+]/ /g'
}

# Window > Color Editor, the sixth item, by the keyboard: the never-placed
# "Color Editor" window, once placed at the right of the main window, as
# editor with its frame ex ey ew eh.
editor_shown() { editor=$(named_window "Color Editor") && [ -n "$editor" ]; }
open_colour_editor() {
  local wx wy ww placed
  read -r wx wy ww _ <<<"$(geometry)"
  menu Window 5
  keys Return
  await "Window > Color Editor shows no \"Color Editor\" window" editor_shown
  # Mapped first, then placed.
  placed="$((wx + ww - 438)) $((wy + 100)) 204 470"
  await "the never-placed editor is at $(frame_of "$editor"), not $placed" eval '[ "$(frame_of "$editor")" = "$placed" ]'
  read -r ex ey ew eh <<<"$placed"
}

darkest_saved() { convert-im6.q16 "$1[0]" -alpha off -colorspace gray -format '%[fx:minima]' info:; }
# Sets pane to the program's layer pane (its window 200 points wide), once
# it shows.
layer_pane() {
  local id x y w h
  for id in $(shown_windows); do
    read -r x y w h <<<"$(frame_of "$id")"
    if [ "$w" = 200 ] && [ "$id" != "$window" ]; then
      pane=$id
      return 0
    fi
  done
  return 1
}
