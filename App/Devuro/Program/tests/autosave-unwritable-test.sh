#!/usr/bin/env bash
# Auto-save into a folder it cannot write, tried as a user would (run inside
# xvfb-run): a stroke is auto-saved; then the frame folder gives way to a
# file, so that no layer file can be written, and the save after the next
# stroke fails.  One message says so; once it is answered painting goes on.
# When the folder can be written again, the next save is kept whole, with no
# staged file left in the folder, and no second message came meanwhile.
# Usage: autosave-unwritable-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1
resources=$2
source "$(dirname "$0")/program-session.sh"

# A save at every 5 s check.
export IKZ_AUTOSAVE=1
start
await "no untitled document" title_is "Untitled @ 100.0 %"
autosave=$shared/Autosave
stroke 300 300 500 380
kept() { [ -f "$autosave/index" ] && [ -f "$autosave/0/index" ]; }
await "the first stroke is never auto-saved" kept

rm -rf "$autosave/0"
echo "in the way" >"$autosave/0"
stroke 300 420 500 500
dialog "a save that cannot be written says nothing"
keys Return
await "the message stays up" dialog_gone
focus_window

rm -f "$autosave/0"
stroke 300 540 500 600
staged() { find "$autosave" -name '*.new*' | grep -q .; }
kept_again() { [ -f "$autosave/0/index" ] && ! staged; }
await "no save is kept once the folder can be written again" kept_again
! question_up || fail "a second message came"
quit_discarding
echo "auto-save into an unwritable folder test passed"
