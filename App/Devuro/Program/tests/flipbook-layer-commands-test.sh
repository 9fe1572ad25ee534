#!/usr/bin/env bash
# Rename Layer is off in a flipbook, in the real program (run inside
# xvfb-run): with the "Rename Layer" command bound to K in the user's hotkeys
# file and a flipbook opened from the command line, K opens no rename dialog,
# so the next window, after Ctrl+Shift+S, is the save panel.
# Usage: flipbook-layer-commands-test.sh PROGRAM RESOURCES FLIPBOOK-FILE-TOOL
program=$1 resources=$2 tool=$3
. "$(dirname "$0")/program-session.sh"

book=$work/walk.ikva
"$tool" make "$book" >/dev/null 2>&1 || fail "no flipbook made"
bind_hotkey 591 75
start "$book"
await "the flipbook does not open: $(title)" title_is "walk.ikva @ 100.0 %"

keys k ctrl+shift+s
dialog "Ctrl+Shift+S after K shows no window"
shown=$(xdotool getwindowname "$dialog_window")
[ "$shown" != "Name Layer" ] || fail "K opens the rename dialog in a flipbook"
keys Escape
await "Escape leaves the save panel up" dialog_gone
quit_discarding_if_asked
echo "flipbook layer commands test passed"
