#!/usr/bin/env bash
# The web views load on demand (run inside xvfb-run): the program reaches its
# first turn without the web engine in memory (nor the movie writer's codec
# libraries, opened on the first movie export, nor libcurl, with analytics
# off); Help > Quick Tour, chosen by keyboard, opens the banner pane, whose
# web view then draws a page.
# Usage: web-view-on-demand-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"
# The web engine's processes, as the web view's own tests run them.
export QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu QTWEBENGINE_DISABLE_SANDBOX=1
web_engine_loaded() { grep -q -e libQt5WebEngineCore -e libDevuroWebViews "/proc/$pid/maps"; }

start_program "$program" --appwidth=1024 --appheight=700
! web_engine_loaded || fail "the web engine was loaded at start"
! grep -q -e libavcodec -e libDevuroVideoExport "/proc/$pid/maps" || fail "the movie writer was loaded at start"
! grep -q libcurl "/proc/$pid/maps" || fail "libcurl was loaded at start with analytics off"

# Every wait below is a round trip to the X server (xwininfo), not a pause.
window=""
for _ in $(seq 1 100); do
  window=$(xwininfo -root -tree | grep '"Untitled @ 100.0 %"' | awk '{print $1}' | head -n1)
  [ -n "$window" ] && xwininfo -id "$window" | grep -q IsViewable && break
  window=""
done
[ -n "$window" ] || fail "no main window"
before=$(xwininfo -root -tree | awk '/^ +0x/{print $1}')

# Alt takes the menu bar, Left wraps to Help, Down opens it on its first
# enabled item: Quick Tour (the help book's and help link's items are off).
xdotool windowfocus --sync "$window"
xdotool key alt Left Down Return

# The banner pane: a new top-level window of its own size.
pane=""
for _ in $(seq 1 3000); do
  pane=$(xwininfo -root -tree | grep -E '"Brenvik Inkmoor": \("Devuro"' | grep -E ' 696x742\+' | awk '{print $1}' |
         grep -v -x -F -f <(echo "$before") | head -n1 || true)
  [ -n "$pane" ] && xwininfo -id "$pane" | grep -q IsViewable && break
  pane=""
done
[ -n "$pane" ] || { xwininfo -root -tree >&2; fail "Quick Tour opened no banner pane: $(cat "$work/log")"; }
web_engine_loaded || fail "the pane is up without the web views' library"

# The web view draws its page (text on a flat ground) in the middle of the pane.
geometry=$(xwininfo -id "$pane" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
read -r x y <<<"$geometry"
drawn=no
for _ in $(seq 1 600); do
  import-im6.q16 -window root "$work/screen.png"
  spread=$(convert-im6.q16 "$work/screen.png" -crop "560x500+$((x + 68))+$((y + 60))" -colorspace Gray \
           -format '%[fx:standard_deviation]' info:)
  [[ $spread == *nan* ]] && spread=0
  if awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }'; then
    drawn=yes
    break
  fi
done
[ "$drawn" = yes ] || fail "the web view drew nothing (deviation $spread)"
grep -q "could not be loaded" "$work/log" && fail "$(cat "$work/log")"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
status=$(exit_status "$status" "$work/log")
[ "$status" -eq 0 ] || fail "status $status after SIGTERM: $(cat "$work/log")"
echo "web view test passed"
