#!/usr/bin/env bash
# A tool-ring menu changed in the preferences dialog of the real program (run
# inside xvfb-run), from the keyboard as a new user may: Ctrl+, then the
# Zavedu page, Tab past the icons into the command list, which shows the
# command of the first menu's first item (Zoom/Rotate/Move Canvas, up from
# the button); Down takes the next command, Fit to View, and OK writes it
# into "ZaveduMMDefinition.xml".  At the next start the file still holds it,
# and a stroke up from the ring's first button fits the picture (the zoom in
# the title).
# Usage: zavedu-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"
. "$(dirname "$0")/preferences-session.sh"

# The commands of the first menu in the file, one per line.
first_menu() {
  xmllint --xpath "//MM[@name='MM0']/MMCmd/@value" "$preferences/ZaveduMMDefinition.xml" 2>/dev/null |
    sed -E 's/ *value="([0-9]+)"/\1\n/g' | sed '/^$/d'
}
# Fit to View twice in the first menu, Zoom/Rotate/Move no more.
holds_fit() { [ "$(first_menu | grep -c '^501$')" = 2 ] && ! first_menu | grep -q '^502$'; }

mkdir -p "$work/pictures"
convert-im6.q16 -size 2000x1400 gradient:white-navy "$work/pictures/large.png"
# The tool bar stays closed: it would cover the ring.
bool_preference "$preferences" "Tool Palette Visible" false true
start "$work/pictures/large.png"
opened() { [[ "$(title)" == "large.png @ "*" %" ]]; }
await "the picture did not open: $(title)" opened
actual_size
first_menu | grep -q '^502$' || fail "the first menu starts without Zoom/Rotate/Move: $(first_menu | tr '\n' ' ')"

keys ctrl+comma
await "Ctrl+, shows no preferences dialog" prefs_window
prefs=$(prefs_window)
xdotool windowfocus --sync "$prefs"
step "Ctrl+Tab to the Zavedu page" ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
step "Tab past the ten icons into the command list" $(printf 'Tab %.0s' $(seq 11))
step "Down to Fit to View" Down
keys Return
await "OK leaves the dialog up" gone
await "the tool-ring file holds $(first_menu | tr '\n' ' ') in the first menu" holds_fit
focus_window
quit_discarding_if_asked
holds_fit || fail "the quit rewrote the first menu: $(first_menu | tr '\n' ' ')"

start "$work/pictures/large.png"
await "the picture did not open again: $(title)" opened
actual_size
# The first ring button sits at (55, 131) from the canvas's lower-left
# corner, y up; its menu's first item is up from it.
read -r _ _ _ height <<<"$(geometry)"
stroke 55 $((height - 131)) 55 $((height - 131 - 90))
await "a stroke up from the first ring button does not fit the picture: $(title)" fitted
quit
holds_fit || fail "the next start lost the first menu's command: $(first_menu | tr '\n' ' ')"
echo "zavedu test passed"
