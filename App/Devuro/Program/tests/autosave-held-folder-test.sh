#!/usr/bin/env bash
# Two programs of one user over the same folders that reach no common
# channel ($XDG_RUNTIME_DIR unset for both), tried as a user would (run
# inside xvfb-run).  The first paints and its stroke is auto-saved.  The
# second cannot have the auto-save folder: once its window is up, one
# message says so; answered, the second paints, and nothing more is said
# while the first saves on.  The second ends by SIGTERM and the first is
# killed as by a crash: the next start restores the first one's painting,
# with nothing of the second's.
# Usage: autosave-held-folder-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1
resources=$2
source "$(dirname "$0")/program-session.sh"
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; [ -n "${first:-}" ] && kill -KILL "$first" 2>/dev/null
  rm -rf "$work"' EXIT

# No channel: each start runs with a window of its own.
unset XDG_RUNTIME_DIR
# A save at every 5 s check.
export IKZ_AUTOSAVE=1
autosave=$shared/Autosave

# Two programs show windows at once: a search takes a window that meets
# every condition only when told (--all), else one that meets any.
main_window() {
  window=$(xdotool search --all --onlyvisible --pid "$pid" --name ' @ ' 2>/dev/null | head -n1)
  [ -n "$window" ]
}
# The modal windows (message boxes) the program of the id shows, known by
# the state X keeps with each: one may be up before the test looks.
modal_windows() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$1" --name '' 2>/dev/null); do
    xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MODAL && echo "$id"
  done
  true
}
message_up() { message=$(modal_windows "$pid" | head -n1) && [ -n "$message" ]; }
no_message() { [ -z "$(modal_windows "$pid")" ]; }
# Every shot of the canvas is taken with the pointer resting away from it.
rest_pointer() {
  local x y
  read -r x y _ <<<"$(geometry)"
  xdotool mousemove $((x + 950)) $((y + 650))
}
index_inode() { stat -c %i "$autosave/index"; }
replaced() { [ "$(index_inode)" != "$1" ]; }

start
first=$pid
await "no untitled document" title_is "Untitled @ 100.0 %"
stroke 300 250 500 300
await "the first program's stroke leaves its title unmarked: $(title)" title_is "Untitled* @ 100.0 %"
kept() { [ -f "$autosave/index" ] && [ -f "$autosave/0/index" ]; }
await "the first program's stroke is never auto-saved" kept
rest_pointer
settled "$work/first.png" $canvas

start
await "the second program says nothing of the auto-save folder it cannot have" message_up
[ "$(xdotool getwindowname "$message")" = "Brenvik Inkmoor" ] || fail "a message titled $(xdotool getwindowname "$message")"
await "the message does not take the keyboard" timeout 20 xdotool windowfocus --sync "$message"
keys Return
await "the message stays up" no_message
focus_window
stroke 550 380 750 450
await "the second program's stroke leaves its title unmarked: $(title)" title_is "Untitled* @ 100.0 %"
# Two saves of the first since the stroke span one 5 s check of the second
# at least, and many of its ticks.
saved=$(index_inode)
await "the first program saves no more" replaced "$saved"
saved=$(index_inode)
await "the first program saves no more" replaced "$saved"
no_message || fail "the second program told again"
[ -z "$(modal_windows "$first")" ] || fail "the first program, which has the folder, tells something"

# The second asks nothing at SIGTERM and leaves the folder as it was.
kill -TERM "$pid"
ended
kept || fail "the second program's end took the first one's copy"
kill -KILL "$first"
wait "$first" 2>/dev/null || true
first=""

start
restored() { [[ "$(title)" == *"* @ 100.0 %" ]]; }
await "the next start restores nothing: $(title)" restored
rest_pointer
await "the restored canvas is not the first program's painting" same_as_shot "$work/first.png" $canvas
quit_discarding
echo "auto-save folder held by another program test passed"
