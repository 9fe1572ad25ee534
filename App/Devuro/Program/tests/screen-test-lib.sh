# What the program's screen tests share (sourced, run inside xvfb-run): a
# work folder with a user of its own (fresh XDG folders), removed at the end
# with the program the test started as $pid; and the test picture of
# canvas-frame-check.py, found on the screen and painted across.
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run IKZ_TURN_OFF_VEK=1 IKZ_TEST_NOT_FIRST_RUN=1 QT_QPA_PLATFORM=xcb
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "${BASH_SOURCE[0]}")/exit-status.sh"
. "$(dirname "${BASH_SOURCE[0]}")/closed-brush-palette.sh"
# The user's preferences start with the tool bar closed: docked under the
# menu bar it covers the top of the pads' first place, and it is one more
# top-level window of the program.
hide_tool_bar() {
  mkdir -p "$XDG_CONFIG_HOME/Brenvik/Inkmoor/8.0/Zarin"
  cat >"$XDG_CONFIG_HOME/Brenvik/Inkmoor/8.0/Zarin/userPreferences.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<userPreferences version="1.1">
  <bool name="Tool Palette Visible" value="false" default="true"/>
</userPreferences>
XML
}
frame_check=$(dirname "${BASH_SOURCE[0]}")/canvas-frame-check.py
screen() { import-im6.q16 -window root -depth 8 "$work/screen.ppm"; }

# The picture's top-left corner on the screen, once it shows whole: a window
# with an OpenGL canvas is composed after it is mapped, so the screen is read
# again until it does, for at most a minute and a half.
picture_corner() { # width height
  local corner=""
  for ((until = SECONDS + 90; SECONDS < until; )); do
    screen
    corner=$(python3 "$frame_check" shown "$work/screen.ppm" "$1" "$2" 2>"$work/why") && break
    corner=""
  done
  [ -n "$corner" ] || fail "the opened picture is not shown: $(cat "$work/why")"
  echo "$corner"
}

# A drag of the mouse across the picture at (x, y), in picture pixels, until
# the screen shows its ink along the path.
paint_across() { # x y width height x0 y0 x1 y1
  local x=$1 y=$2 w=$3 h=$4 x0=$5 y0=$6 x1=$7 y1=$8 i
  xdotool mousemove $((x + x0)) $((y + y0)) mousedown 1
  for i in $(seq 1 40); do
    xdotool mousemove $((x + x0 + (x1 - x0) * i / 40)) $((y + y0 + (y1 - y0) * i / 40))
  done
  xdotool mouseup 1
  for ((until = SECONDS + 90; SECONDS < until; )); do
    screen
    python3 "$frame_check" painted "$work/screen.ppm" "$w" "$h" "$x0" "$y0" "$x1" "$y1" >/dev/null 2>"$work/why" &&
      return 0
  done
  fail "the painted document is not shown: $(cat "$work/why")"
}

# Windows by the X server's tree; every wait is a round trip to the server,
# not a pause.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
# The shown top-level windows, and the first one shown since such a list.
# A window that goes while the tree is walked ends the walk with an error:
# it is walked again.
shown() {
  local tree="" id
  for _ in 1 2 3 4 5 6 7 8; do tree=$(xwininfo -root -tree 2>/dev/null) && break; done
  for id in $(awk '/^ +0x/{print $1}' <<<"$tree"); do viewable "$id" && echo "$id"; done
  true
}
wait_new() { # before [what should come]
  local id
  for _ in $(seq 1 3000); do
    id=$(shown | grep -v -x -F -f <(echo "$1") | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
  done
  xwininfo -root -tree >&2
  fail "${2:-a new window} does not come up"
}
wait_gone() { for _ in $(seq 1 3000); do viewable "$1" || return 0; done; fail "window $1 stays up"; }
# A shown top-level window whose line in the tree has the text.
wait_window() {
  local id
  for _ in $(seq 1 3000); do
    for id in $(xwininfo -root -tree | grep -F -- "$1" | awk '{print $1}'); do
      viewable "$id" && { echo "$id"; return 0; }
    done
  done
  xwininfo -root -tree >&2
  fail "no window like '$1'"
}

# The program finds its pictures and style sheet in "Resources" beside its
# executable: a link of PROGRAM in $work/bin beside a link to RESOURCES.
program_beside() { # program resources
  mkdir -p "$work/bin"
  ln "$1" "$work/bin/Devuro" 2>/dev/null || cp "$1" "$work/bin/Devuro"
  ln -s "$(realpath "$2")" "$work/bin/Resources"
}

# The X tree's line of the top-level window titled TITLE, once it is there
# (for at most a minute): its id first, then its geometry "WxH+X+Y".
window_line() { # title
  local info=""
  for ((until = SECONDS + 60; SECONDS < until; )); do
    info=$(xwininfo -root -tree | grep -F "\"$1\"" || true)
    [ -n "$info" ] && { echo "$info" | head -n1; return 0; }
  done
  fail "no window titled '$1': $(cat "$work/log")"
}

# Starts PROGRAM with its arguments, its output added to $work/log, and waits
# for its loop's first turn; sets pid, and line to what the program said then.
start_program() { # program arguments...
  close_brush_palette
  rm -f "$work/ready"
  mkfifo "$work/ready"
  IKZ_TEST_READY_FD=3 "$@" 3>"$work/ready" >>"$work/log" 2>&1 &
  pid=$!
  line=""
  read -r -t 60 line <"$work/ready" || fail "no first turn of the loop: $(cat "$work/log")"
}

# Starts PROGRAM at WIDTH x HEIGHT and waits for its loop's first turn and its
# untitled top-level window; sets pid, id and the window's x and y.
start_untitled() { # program width height
  start_program "$1" --appwidth="$2" --appheight="$3"
  local info=""
  [ "$line" = ready ] || fail "the probe said '$line'"
  # The window is mapped once the server has the requests; xwininfo asks it.
  for _ in $(seq 1 100); do
    info=$(xwininfo -root -tree | grep '"Untitled @ 100.0 %"' | grep -E " $2x$3\+" || true)
    [ -n "$info" ] && break
    xwininfo -root >/dev/null   # a round trip to the server, not a pause
  done
  [ -n "$info" ] || { xwininfo -root -tree >&2; fail "no top-level window of $2 x $3"; }
  id=$(echo "$info" | awk '{print $1}' | head -n1)
  read -r x y < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
}
