#!/usr/bin/env bash
# The preferences dialog in the real program (run inside xvfb-run), as a new
# user meets it: Ctrl+, in the main window opens it with its six pages (each
# shown by Ctrl+Tab, at one width, the seventh the first again); 10 typed
# into "Maximum undos:" and OK store 10 in the user preference file, and at the next start
# Edit > Preferences... shows 10 in the field; 0 typed there brings the
# substitute's message and puts 1 in the field, which OK then stores; the
# other files of the preference folder (the tool-ring menus, the brushes, the
# colours) keep their bytes.
# Usage: preferences-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

prefs_window() { named_window 'Preferences'; }
gone() { ! prefs_window; }
# By Ctrl+, or, given "menu", by Edit > Preferences..., the menu's last item.
open_preferences() {
  await "no untitled document" title_is "Untitled @ 100.0 %"
  if [ "${1:-}" = menu ]; then
    last_item Edit
    await "Edit > Preferences... shows no preferences dialog" prefs_window
  else
    keys ctrl+comma
    await "Ctrl+, shows no preferences dialog" prefs_window
  fi
  prefs=$(prefs_window)
  xdotool windowfocus --sync "$prefs"
}
# A shot of the dialog once two in a row agree.
dialog_shot() { import-im6.q16 -window "$prefs" -depth 8 "$1"; }
dialog_still() {
  dialog_shot "$work/a.png"
  dialog_shot "$work/b.png"
  same "$work/a.png" "$work/b.png"
}
dialog_settled() {
  await "the dialog does not settle" dialog_still
  mv "$work/b.png" "$1"
}
# The dialog shows a page other than the one in $1.
page_changed() { dialog_still && ! same "$1" "$work/b.png"; }
undo_size() {
  xmllint --xpath "string(//*[@name='Undo Queue Size']/@value)" "$preferences/userPreferences.xml" 2>/dev/null || true
}
# The file is written once the dialog has gone.
undo_size_is() {
  size_is() { [ "$(undo_size)" = "$1" ]; }
  await "the user preference file does not come to hold the undo size $1" size_is "$1"
}
# Every window of the program shown now, as with the dialog up.
windows_now() { shown_windows >"$work/with-dialog"; }
box_up() { [ -n "$(comm -13 "$work/with-dialog" <(shown_windows))" ]; }
box_gone() { ! box_up; }

start
open_preferences
dialog_settled "$work/page0.png"
read -r _ _ width _ <<<"$(frame_of "$prefs")"
for i in 1 2 3 4 5; do
  keys ctrl+Tab
  await "Ctrl+Tab shows no page $i" page_changed "$work/page$((i - 1)).png"
  mv "$work/b.png" "$work/page$i.png"
  # The dialog keeps its width from page to page.
  read -r _ _ w _ <<<"$(frame_of "$prefs")"
  [ "$w" = "$width" ] || fail "page $i makes the dialog $w wide, page 0 $width"
  for ((j = 0; j < i - 1; j++)); do
    same "$work/page$j.png" "$work/page$i.png" && fail "page $i looks like page $j"
  done
done
keys ctrl+Tab
await "the six pages do not come round to the first" page_changed "$work/page5.png"
mv "$work/b.png" "$work/again.png"
same "$work/page0.png" "$work/again.png" || fail "a seventh page after Factory Defaults"
# From the tab bar: the add-image box, then the undo field, its text selected.
keys Tab Tab 1 0 Tab
dialog_settled "$work/ten.png"
keys Return
await "OK leaves the dialog up" gone
undo_size_is 10
focus_window
quit_discarding_if_asked

# The preference folder's files but the user preferences, with their digests.
other_files() { (cd "$preferences" && find . -type f ! -name userPreferences.xml -print0 | sort -z | xargs -0r md5sum); }

start
other_files >"$work/others-before"
[ -s "$work/others-before" ] || fail "no other preference file after the first run"
open_preferences menu
keys Tab Tab Tab
dialog_settled "$work/reopened.png"
same "$work/ten.png" "$work/reopened.png" || fail "the next start does not show 10 in the dialog"
windows_now
keys shift+Tab 0 Tab
await "0 in the undo field brings no message" box_up
xdotool windowfocus --sync "$(comm -13 "$work/with-dialog" <(shown_windows) | tail -n1)"
keys Return
await "the message stays up" box_gone
xdotool windowfocus --sync "$prefs"
keys Return
await "OK leaves the dialog up" gone
undo_size_is 1
other_files | diff "$work/others-before" - || fail "OK rewrote more than the user preferences"
focus_window
quit_discarding_if_asked
echo "preferences test passed"
