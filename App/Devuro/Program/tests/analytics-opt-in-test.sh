#!/usr/bin/env bash
# The analytics opt-in in the real program (run inside xvfb-run), on first
# runs of a user of its own: the alert asks once the canvas window is key;
# OK stores the consent, and the next run asks nothing.  Escape on another
# first run answers nothing: the consent stays off, and it is not asked again.
# Usage: analytics-opt-in-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"
# These runs are first runs.
unset IKZ_TEST_NOT_FIRST_RUN

alert() { named_window "Analytics"; }
about_box() { named_window 'About [^"]+'; }
answer_alert() { # KEY
  await "a first run does not ask for consent" alert
  xdotool windowfocus --sync "$(alert)"
  keys "$1"
  gone() { ! alert; }
  await "$1 leaves the alert up" gone
  focus_window
}
# The stored consent, shared by the user's programs; "false" when it was
# never stored.
consent() {
  sed -n 's/.*<bool name="MixpanelEnabled" value="\([a-z]*\)".*/\1/p' "$shared/userPreferences.xml" 2>/dev/null |
    grep . || echo false
}
# A run that asks nothing: the Help menu reaches the About box, which the
# alert's modal run would keep from opening.
asks_nothing() {
  last_item Help
  await "Help > About shows no About box" about_box
  alert && fail "a later run asks for consent again"
  xdotool windowfocus --sync "$(about_box)"
  keys Escape
  gone() { ! about_box; }
  await "Escape leaves the About box up" gone
  focus_window
}

start
answer_alert Return
quit_discarding_if_asked
[ "$(consent)" = true ] || fail "OK left the consent at $(consent)"

start
await "no untitled document" title_is "Untitled @ 100.0 %"
asks_nothing
quit_discarding_if_asked
[ "$(consent)" = true ] || fail "a later run changed the consent to $(consent)"

# Another user's first run.
rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
start
answer_alert Escape
quit_discarding_if_asked
[ "$(consent)" = false ] || fail "closing the alert stored the consent $(consent)"
grep -q '<string name="MixpanelMachineId"' "$shared/userPreferences.xml" || fail "the run was not kept as the first"

start
await "no untitled document" title_is "Untitled @ 100.0 %"
asks_nothing
quit_discarding_if_asked
[ "$(consent)" = false ] || fail "a later run changed the consent to $(consent)"
echo "analytics opt-in test passed"
