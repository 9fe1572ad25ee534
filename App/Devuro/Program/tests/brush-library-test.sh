#!/usr/bin/env bash
# The brush library in the real program (run inside xvfb-run): a recording
# that chooses brush 0 and draws one stroke paints it with the factory
# library's pencil, which a start without the library cannot; the command
# file and the user's library are in the preference folder after the end.
# File > Export Brushes..., chosen by keyboard, writes a library that sqlite3
# reads, with no failure shown.
# Usage: brush-library-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1 resources=$2
. "$(dirname "${BASH_SOURCE[0]}")/screen-test-lib.sh"
[ -s "$resources/Presets/brushes.sqlite3" ] || fail "no factory library in $resources"

# The program beside the build's resources, and one with none.
program_beside "$program" "$resources"
mkdir "$work/bare"
ln "$program" "$work/bare/Devuro" 2>/dev/null || cp "$program" "$work/bare/Devuro"

# A user of our own per start, so that no preference of another run counts.
fresh_user() {
  local home=$work/$1
  mkdir -p "$home"
  mkdir -m 700 "$home/run"
  export HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
  export XDG_RUNTIME_DIR=$home/run
  prefs=$XDG_CONFIG_HOME/Brenvik/Inkmoor/8.0/Zarin
}
export IKZ_TURN_OFF_VEK=1 IKZ_TEST_NOT_FIRST_RUN=1 QT_QPA_PLATFORM=xcb IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1 IKZ_DISABLE_MULTI_TOUCH=1

# ---- a recorded brush change and stroke --------------------------------------------
sample() { # type typeid x y pressure seconds (x and y in 1/256 pixel)
  printf '        <event>\n          <type>%s</type>\n          <typeid>%s</typeid>\n' "$1" "$2"
  printf '          <properties>\n            <dict>\n'
  printf '              <key>pressure</key><integer>%s</integer>\n' "$5"
  printf '              <key>timeStamp</key><real>%s</real>\n' "$6"
  printf '              <key>x</key><integer>%s</integer>\n              <key>y</key><integer>%s</integer>\n' "$3" "$4"
  printf '            </dict>\n          </properties>\n        </event>\n'
}
end() { # type typeid x y seconds (pixels)
  printf '        <event>\n          <type>%s</type>\n          <typeid>%s</typeid>\n' "$1" "$2"
  printf '          <properties>\n            <dict>\n'
  printf '              <key>pressure</key><integer>65535</integer>\n'
  printf '              <key>timeStamp</key><real>%s</real>\n' "$5"
  printf '              <key>x</key><real>%s</real>\n              <key>y</key><real>%s</real>\n' "$3" "$4"
  printf '            </dict>\n          </properties>\n        </event>\n'
}
{
  cat <<'HEAD'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<recording version="1.2">
  <duration>1.000000</duration>
  <actions>
    <action>
      <type>FileNew</type>
      <start>0.050000</start>
      <properties>
        <dict>
          <key>canvasHeight</key><integer>300</integer>
          <key>canvasResolution</key><real>100</real>
          <key>canvasResolutionUnit</key><string>pixels/inch</string>
          <key>canvasWidth</key><integer>400</integer>
          <key>saveAnswer</key><integer>0</integer>
        </dict>
      </properties>
    </action>
    <action>
      <type>ChangeBrush</type>
      <start>0.100000</start>
      <properties>
        <dict>
          <key>brushType</key><integer>0</integer>
          <key>flags</key><integer>0</integer>
        </dict>
      </properties>
    </action>
    <action>
      <type>Brush</type>
      <start>0.200000</start>
      <events>
HEAD
  sample PreviewPoint 31 $((50 * 256)) $((150 * 256)) 0 0
  end StrokeDown 37 50 150 0.01
  for i in $(seq 1 40); do
    sample StrokePoint 29 $(((50 + i * 7) * 256)) $((150 * 256)) 65535 "0.$(printf '%03d' $((10 + i * 5)))"
  done
  end StrokeUp 38 330 150 0.3
  printf '      </events>\n    </action>\n  </actions>\n</recording>\n'
} >"$work/stroke.xml"
xmllint --noout "$work/stroke.xml" || fail "the recording is not well formed"

replay() { # folder-of-program image
  local status=0
  timeout 120 "$work/$1/Devuro" --appwidth=800 --appheight=600 --testrecording="$work/stroke.xml" \
    --testsaveimage="$2" >"$work/$1.log" 2>&1 || status=$?
  status=$(exit_status "$status" "$work/$1.log")
  [ "$status" -eq 0 ] || fail "the replay of $1 ended with status $status: $(cat "$work/$1.log")"
  [ -s "$2" ] || fail "the replay of $1 saved no image: $(cat "$work/$1.log")"
}
dark() { convert-im6.q16 "$1" -colorspace Gray -threshold 90% -negate -format '%[fx:round(mean*w*h)]' info:; }

fresh_user replay
replay bin "$work/painted.png"
painted=$(dark "$work/painted.png")
[ "$painted" -ge 200 ] || fail "the stroke left $painted dark pixels: $(cat "$work/bin.log")"
[ -s "$prefs/brushCmds.xml" ] || fail "no brush command file at the end: $(ls "$prefs")"
xmllint --noout "$prefs/brushCmds.xml" || fail "the brush command file is not well formed"
grep -q '<commands version="1.0"' "$prefs/brushCmds.xml" || fail "the command file: $(cat "$prefs/brushCmds.xml")"
[ "$(sqlite3 "$prefs/UserBrushes_v100.sqlite3" 'PRAGMA integrity_check')" = ok ] || fail "the user library is damaged"

fresh_user bare
replay bare "$work/unpainted.png"
[ "$(dark "$work/unpainted.png")" -eq 0 ] || fail "without the factory library brush 0 still painted"

# ---- File > Export Brushes... by keyboard ------------------------------------------------
# The File menu by keyboard: Alt, then Down opens it on its first item.  The
# window takes the keys again first (without a window manager the focus
# stays where a closed panel left it).
open_file_menu() {
  local before
  xdotool windowfocus --sync "$main"
  before=$(shown)
  xdotool key alt
  xdotool key Down
  wait_new "$before" "the File menu (is a box in front of the window?)"
}

fresh_user live
start_program "$work/bin/Devuro" --appwidth=800 --appheight=600
main=$(wait_window '"Untitled @ 100.0 %"')

menu=$(open_file_menu)
# From the first item up past Quit, Send Mail..., Print..., Page Setup... and
# Send to ...: Export Brushes...
xdotool key Up Up Up Up Up Up Return
wait_gone "$menu"
panel=$(wait_window '"Save As"')
# Shown is not yet focused: the panel gets the keyboard before the path.
xdotool windowfocus --sync "$panel"
xdotool type "$work/exported.sqlite3"
xdotool key Return
wait_gone "$panel"
# Everything handed to the program so far has been handled once a menu
# opens; a failure box would have come up first and keep it from opening.
before=$(shown)
menu=$(open_file_menu)
xdotool key Escape
wait_gone "$menu"
[ "$(shown | grep -c .)" -eq "$(echo "$before" | grep -c .)" ] || fail "a window came up after the export"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
status=$(exit_status "$status" "$work/log")
[ "$status" -eq 0 ] || fail "status $status after SIGTERM: $(cat "$work/log")"
[ -s "$work/exported.sqlite3" ] || fail "no exported library: $(cat "$work/log")"
[ "$(sqlite3 "$work/exported.sqlite3" 'PRAGMA integrity_check')" = ok ] || fail "the exported library is damaged"
brushes=$(sqlite3 "$work/exported.sqlite3" 'SELECT count(*) FROM Brush')
[ "$brushes" = 25 ] || fail "the exported library holds $brushes brushes, not the factory's 25"
[ -s "$prefs/brushCmds.xml" ] || fail "no brush command file after the live run"
echo "brush library test passed"
