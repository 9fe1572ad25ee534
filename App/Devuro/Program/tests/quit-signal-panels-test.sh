#!/usr/bin/env bash
# A quit by SIGTERM (as at a logout) with nothing unsaved, in the real
# program (run inside xvfb-run): the tool bar shown at the signal is stored
# as shown, and the next start shows it again; the program ends by itself
# with status 0.
# Usage: quit-signal-panels-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# The tool bar: the program's window 906 wide and 44 high.
tool_bar_up() {
  local id
  for id in $(shown_windows); do
    [ "$(frame_of "$id" | cut -d' ' -f3-)" = "906 44" ] && return 0
  done
  return 1
}
stored_tool_bar() {
  xmllint --xpath "string(//*[@name='Tool Palette Visible']/@value)" "$preferences/userPreferences.xml" 2>/dev/null || true
}

start
await "no tool bar at the first start" tool_bar_up
kill -TERM "$pid"
ended
[ "$(stored_tool_bar)" != false ] || fail "SIGTERM stored the shown tool bar as hidden"
start
await "the tool bar shown at SIGTERM is not shown at the next start" tool_bar_up
quit
echo "quit signal panels test passed"
