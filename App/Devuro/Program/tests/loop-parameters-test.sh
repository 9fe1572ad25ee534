#!/usr/bin/env bash
# Action > Loop Parameters... in the real program (run inside xvfb-run, with
# the Action menu shown): the menu item opens the playback dialog; a loop
# count of 0 typed into it brings the correction warning, and the dialog stays
# up until OK takes the corrected count.
# Usage: loop-parameters-test.sh PROGRAM RESOURCES
program=$1 resources=$2
export IKZ_ACTION=1
. "$(dirname "$0")/program-session.sh"

playback_dialog() { named_window "Loop Parameters"; }
gone() { ! "$@"; }
# The windows shown now that are neither the main window's nor the dialog.
others() {
  local dialog
  dialog=$(playback_dialog) || true
  comm -13 "$work/windows" <(shown_windows) | grep -v -x -F -e "${dialog:-none}" || true
}
alert_up() { [ -n "$(others)" ]; }

start
await "no untitled document" title_is "Untitled @ 100.0 %"
# The Action menu stands after Window; Up from its first item wraps to its
# last, Loop Parameters....
focus_window
keys alt Down Right Right Right Right Up Return
await "Action > Loop Parameters... shows no dialog" playback_dialog
xdotool windowfocus --sync "$(playback_dialog)"
# The count's text is selected: typing replaces it.
keys 0 Return
await "a loop count of 0 brings no warning" alert_up
xdotool windowfocus --sync "$(others | tail -n1)"
keys Return
await "the warning stays up" gone alert_up
playback_dialog >/dev/null || fail "the dialog closed on a count it corrected"
xdotool windowfocus --sync "$(playback_dialog)"
keys Return
await "OK leaves the dialog up after the correction" gone playback_dialog
alert_up && fail "a second warning for the corrected count"
focus_window
quit_discarding_if_asked
echo "loop parameters test passed"
