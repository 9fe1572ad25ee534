#!/usr/bin/env bash
# A hotkey changed in the preferences dialog of the real program (run inside
# xvfb-run), from the keyboard as a new user may: Ctrl+, then the Hotkeys
# page, Tab into the command tree and down to "Fit to View"; L, the lasso's
# key, brings the question whether to take it, whose Cancel keeps both
# keys; K and OK then bind K to Fit to View in "customizedHotkeys.xml", and at
# the next start K fits the picture (the zoom in the title).
# Usage: hotkeys-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"
. "$(dirname "$0")/preferences-session.sh"

windows_now() { shown_windows >"$work/with-dialog"; }
box_up() { [ -n "$(comm -13 "$work/with-dialog" <(shown_windows))" ]; }
box_gone() { ! box_up; }
hotkey_of() {
  xmllint --xpath "string((//command[@cmdId='$1'])[1]/@key)" "$preferences/customizedHotkeys.xml" 2>/dev/null || true
}
key_is() { [ "$(hotkey_of "$1")" = "$2" ]; }

mkdir -p "$work/pictures"
convert-im6.q16 -size 2000x1400 gradient:white-navy "$work/pictures/large.png"
start "$work/pictures/large.png"
opened() { [[ "$(title)" == "large.png @ "*" %" ]]; }
await "the picture did not open: $(title)" opened
actual_size

keys ctrl+comma
await "Ctrl+, shows no preferences dialog" prefs_window
prefs=$(prefs_window)
xdotool windowfocus --sync "$prefs"
windows_now
# The Hotkeys page; the tree; Fit to View is its fiftieth line (groups
# included), its key the cell to the right.
step "Ctrl+Tab to the Hotkeys page" ctrl+Tab ctrl+Tab ctrl+Tab
step "Tab into the tree" Tab Home
step "Down to Fit to View" $(printf 'Down %.0s' $(seq 49)) Right
step "L typed into the key's cell" l
keys Return
await "the lasso's key asks nothing" box_up
xdotool windowfocus --sync "$(comm -13 "$work/with-dialog" <(shown_windows) | tail -n1)"
# Cancel is the question's default button.
keys Return
await "the question stays up" box_gone
xdotool windowfocus --sync "$prefs"
step "K typed into the key's cell" k
keys Return Return
await "OK leaves the dialog up" gone
# The file is written once the dialog has gone.
await "the hotkeys file binds 501 to '$(hotkey_of 501)', not K (75)" key_is 501 75
# The file keeps the changed keys only: the lasso's is not among them.
[ -z "$(hotkey_of 689)" ] || fail "the lasso's key was changed"
focus_window
quit_discarding_if_asked

start "$work/pictures/large.png"
await "the picture did not open again: $(title)" opened
actual_size
keys k
await "K does not fit the picture at the next start: $(title)" fitted
quit
echo "hotkeys test passed"
