#!/usr/bin/env bash
# The real program under an X server (run inside xvfb-run), started as the
# user running the test, without any setting of the web engine's sandbox:
# Help > Quick Tour, reached by the keyboard, shows the news and tutorial
# pane with its web view and the program keeps running; SIGTERM ends it with
# status 0.  As root the program says once that the pages run without the
# engine's sandbox (the engine cannot start it for root); as another user it
# says nothing of it.
# Usage: web-view-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"
export IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1
export QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
unset QTWEBENGINE_DISABLE_SANDBOX
alive() { kill -0 "$pid" 2>/dev/null; }

# The program says on a pipe when its loop first turns.
start_program "$program" --appwidth=1200 --appheight=750
[ "$line" = ready ] || fail "the probe said '$line'"
window=$(xdotool search --sync --name '^Untitled @ ' | head -n1)
xdotool windowfocus --sync "$window"

# Alt gives the menu bar the keyboard; Left goes round to Help, the last
# menu; Down opens it on its first enabled item, Quick Tour: the help book's
# and the help link's items above it are off, as no book is shipped and the
# web links have no hosts.
xdotool key --clearmodifiers alt Left Down Return

# The pane's window, 696 x 742, the only one of that size.
shown=""
for _ in $(seq 1 3000); do
  alive || fail "the program ended: $(cat "$work/log")"
  shown=$(xwininfo -root -tree | grep -E ' 696x742\+' || true)
  [ -n "$shown" ] && break
done
[ -n "$shown" ] || { xwininfo -root -tree >&2; fail "no news and tutorial pane"; }
# Its web view has started the engine, whose first process is the program's
# child.
engine=no
for _ in $(seq 1 3000); do
  alive || fail "the program ended with the pane shown: $(cat "$work/log")"
  if pgrep -P "$pid" -f QtWebEngineProcess >/dev/null; then
    engine=yes
    break
  fi
  xwininfo -root >/dev/null   # a round trip to the server, not a pause
done
[ "$engine" = yes ] || fail "the web engine did not start"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
status=$(exit_status "$status" "$work/log")
[ "$status" -eq 0 ] || fail "status $status after SIGTERM: $(cat "$work/log")"
said=$(grep -c "without the web engine's sandbox" "$work/log" || true)
if [ "$(id -u)" -eq 0 ]; then
  [ "$said" -eq 1 ] || fail "as root the log says it $said times: $(cat "$work/log")"
else
  [ "$said" -eq 0 ] || fail "as another user the log names the sandbox: $(cat "$work/log")"
fi
echo "web view test passed"
