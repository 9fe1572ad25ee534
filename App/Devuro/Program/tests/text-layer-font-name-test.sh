#!/usr/bin/env bash
# A text layer in a font whose family name has characters outside the
# Western code page, in the real program (run inside xvfb-run): in Japanese
# (LANG=ja_JP.UTF-8) the family of fonts-ipaexfont-gothic is "IPAexゴシック".
# The tool bar's text button opens the text editor; the typed text, all of it
# selected, takes that family in the font panel, and Ctrl+Return adds the
# layer.  Saved as a layered TIFF, the picture shows the text, and the file
# keeps the layer's text and its font's name.
# Usage: text-layer-font-name-test.sh PROGRAM RESOURCES
program=$1 resources=$2 s=1
. "$(dirname "$0")/program-session.sh"
. "$(dirname "$0")/tool-bar-lib.sh"

family="IPAexゴシック"
typed="Hello Tokyo"
# The Add Text Layer button, in points from the bar's left: the grip, Undo
# and Redo, a separator, the canvas button, a separator, Select and
# Deselect, a separator and the four buttons before it.
text_x=$(((18 + 2 * 40 + 5 + 40 + 5 + 2 * 40 + 5 + 4 * 40) * s))

locale -a | grep -ix 'ja_JP.utf-\?8' >/dev/null || fail "no locale ja_JP.UTF-8 (scripts/setup makes it)"
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE
export LANG=ja_JP.UTF-8
fc-list : family | grep -qF "$family" || fail "no font family $family (scripts/setup installs fonts-ipaexfont-gothic)"

bool_preference "$preferences" "Default save format is Tiff" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"
await "no tool bar" tool_bar
xdotool windowraise "$bar"
click_button $text_x
dialog "the tool bar's text button shows no text editor"
editor=$dialog_window
# The new text is one selected space: typing replaces it.
xdotool type "$typed"
keys ctrl+a
# Back from the text over OK and Cancel to Fonts.
shown_windows >"$work/windows"
keys shift+Tab shift+Tab shift+Tab space
dialog "the Fonts button shows no font panel"
# The family list takes the first family of the typed beginning.
xdotool type "IPAex"
dialog_window=$editor
timeout 20 xdotool windowfocus --sync "$editor" || fail "the text editor does not take the keyboard back"
keys ctrl+Return
await "Ctrl+Return leaves the text editor up" dialog_gone
# The new text layer takes up the transform tool, whose options bar shows.
await "no options bar for the new text layer" options_bar_up
save_as "$work/text.tif"
dark=$(darkest_saved "$work/text.tif")
awk -v d="$dark" 'BEGIN { exit !(d < 0.5) }' || fail "the saved picture shows no text: darkest $dark"
grep -qaF "$typed" "$work/text.tif" || fail "the saved file does not keep the layer's text"
grep -qaF "$family" "$work/text.tif" || fail "the saved file does not keep the layer's font $family"
quit_discarding_if_asked
echo "text layer font name test passed"
