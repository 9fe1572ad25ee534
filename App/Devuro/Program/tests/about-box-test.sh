#!/usr/bin/env bash
# Help > About in the real program (run inside xvfb-run): the menu item opens
# the About box, titled by the product; its analytics check box, changed from
# the keyboard, holds when Escape closes the box, and Quit keeps the choice.
# Usage: about-box-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

about_box() { named_window 'About [^"]+'; }
# Opens the box from Help's last item, then Tab from the copyright text to the
# check box, Space to change it, Escape.
toggle_in_about_box() {
  last_item Help
  await "Help > About shows no About box" about_box
  xdotool windowfocus --sync "$(about_box)"
  keys Tab space Escape
  gone() { ! about_box; }
  await "Escape leaves the About box up" gone
  focus_window
}
# The stored consent, shared by the user's programs: "VALUE DEFAULT".
consent() {
  local line
  line=$(grep -o '<bool name="MixpanelEnabled" value="[a-z]*" default="[a-z]*"' "$shared/userPreferences.xml") ||
    fail "no consent stored"
  [[ $line =~ value=\"([a-z]*)\"\ default=\"([a-z]*)\" ]] || fail "unread consent: $line"
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

start
await "no untitled document" title_is "Untitled @ 100.0 %"
toggle_in_about_box
quit_discarding_if_asked
read -r value default <<<"$(consent)"
[ "$value" != "$default" ] || fail "the check box left the consent at its default, $default"

start
await "no untitled document" title_is "Untitled @ 100.0 %"
toggle_in_about_box
quit_discarding_if_asked
read -r value default <<<"$(consent)"
[ "$value" = "$default" ] || fail "a second change leaves the consent at $value"
echo "about box test passed"
