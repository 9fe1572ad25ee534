#!/usr/bin/env bash
# The real program under an X server (run inside xvfb-run): its main window
# at the size asked for, titled with its first, untitled document, with a
# drawn menu bar; a second start hands its file over, which opens; SIGTERM
# ends it with status 0 and its preferences written.
# Usage: window-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"

start_untitled "$program" 1024 700

# The menu bar's strip holds drawn text; the client area below it, the flat
# white first canvas, does not.  A window with an OpenGL canvas is
# composed after it is mapped: look again until it has been drawn.
drawn=no
for _ in $(seq 1 100); do
  import-im6.q16 -window root "$work/screen.png"
  bar=$(convert-im6.q16 "$work/screen.png" -crop "1024x20+$x+$((y + 2))" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  client=$(convert-im6.q16 "$work/screen.png" -crop "1024x300+$x+$((y + 200))" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  # (A flat area gives "nan" for its deviation.)
  [[ $client == *nan* ]] && client=0
  if awk -v b="$bar" -v c="$client" 'BEGIN { exit !(b > 0.05 && b > 10 * c) }'; then
    drawn=yes
    break
  fi
done
[ "$drawn" = yes ] || fail "no drawn menu bar (deviation $bar against $client)"

# A second start hands its file to this one and ends; the file opens.
mkdir -p "$work/pictures"
convert-im6.q16 -size 40x30 xc:red "$work/pictures/handed.png"
"$program" "$work/pictures/handed.png" >"$work/second" 2>&1 || fail "the second start: $(cat "$work/second")"
opened=no
for _ in $(seq 1 200); do
  if xwininfo -root -tree | grep -q '"handed.png @ 100.0 %"'; then
    opened=yes
    break
  fi
done
[ "$opened" = yes ] || { xwininfo -root -tree >&2; fail "the handed file was not opened"; }

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
status=$(exit_status "$status" "$work/log")
[ "$status" -eq 0 ] || fail "status $status after SIGTERM: $(cat "$work/log")"
grep -q "Opening $work/pictures/handed.png, handed over by another start" "$work/log" ||
  fail "the first start's log does not name the file: $(cat "$work/log")"
[ -f "$XDG_CONFIG_HOME/Brenvik/Inkmoor/8.0/Zarin/userPreferences.xml" ] || fail "no preferences written"
echo "window test passed"
