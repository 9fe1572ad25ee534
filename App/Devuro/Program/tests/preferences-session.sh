# Steps shared by the tests that drive the real program's preferences dialog
# by the keyboard on a large picture (sourced after program-session.sh, not
# run).
#
# prefs_window         the dialog's window id, when shown; gone its end
# dialog_still         two shots of the dialog in a row agree ($work/b.png)
# step WHAT KEYS...    the keys, once the dialog is still, awaiting a change
#                      it shows
# fitted               the title shows the zoom of large.png fitted to the
#                      window
# actual_size          Ctrl+Alt+0, awaited in the title

prefs_window() { named_window 'Preferences'; }
gone() { ! prefs_window; }
dialog_shot() { import-im6.q16 -window "$prefs" -depth 8 "$1"; }
dialog_still() {
  dialog_shot "$work/a.png"
  dialog_shot "$work/b.png"
  same "$work/a.png" "$work/b.png"
}
changed_from() { dialog_still && ! same "$1" "$work/b.png"; }
step() {
  local what=$1
  shift
  await "the dialog does not settle" dialog_still
  mv "$work/b.png" "$work/before.png"
  keys "$@"
  await "$what shows nothing" changed_from "$work/before.png"
}
fitted() {
  local zoom
  zoom=$(sed -nE 's/^large\.png @ ([0-9]+)\.[0-9] %$/\1/p' <<<"$(title)")
  [ -n "$zoom" ] && ((zoom >= 40 && zoom < 50))
}
actual_size() {
  keys ctrl+alt+0
  await "Ctrl+Alt+0 does not title the actual size: $(title)" title_is "large.png @ 100.0 %"
}
