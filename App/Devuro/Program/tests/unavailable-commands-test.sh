#!/usr/bin/env bash
# Commands that cannot do their work in the real program (run inside
# xvfb-run) say why in an alert: Help > Check for Updates... with no update
# address configured, Help > News... with no news address, and File > Send
# to Inkmoor Wendrel with no such program installed.
# Usage: unavailable-commands-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"
unset IKZ_UPDATE_FEED_URL IKZ_NOTIFICATION_URL IKZ_NEWS_CHANNEL_ID

# The windows shown since the snapshot, each with its type and name.
new_windows() {
  local id
  for id in $(comm -13 "$work/windows" <(shown_windows)); do
    echo "$id $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | sed 's/.*= *//') \"$(xdotool getwindowname "$id")\""
  done
}
# The alert: a dialog window shown since the snapshot.
alert() { new_windows | awk '/_NET_WM_WINDOW_TYPE_DIALOG/ { print $1; found = 1; exit } END { exit !found }'; }
alert_gone() { ! alert; }
# The command's alert, then its OK.  With no address the update check says
# so without its progress, which closes on its own when Return cancels it;
# the alert waits for its OK, and a second Return would reach the window
# under it.  An alert that stays names the windows then shown.
says() { # why
  await "$1 brings no alert" alert
  xdotool windowfocus --sync "$(alert)"
  keys Return
  for ((until = SECONDS + 90; SECONDS < until; )); do alert_gone && break; done
  alert_gone || fail "the alert of $1 stays up; shown since the command: $(new_windows | tr '\n' ';')"
  focus_window
}

start
await "no untitled document" title_is "Untitled @ 100.0 %"
# The enabled item above About, the menu's last.
shown_windows >"$work/windows"
menu Help 0
keys Up Up Return
says "Help > Check for Updates..."
# Below Quick Tour, the first enabled item.
shown_windows >"$work/windows"
menu Help 1
keys Return
says "Help > News..."
# The eleventh enabled item of File.
shown_windows >"$work/windows"
menu File 10
keys Return
says "File > Send to Inkmoor Wendrel"
quit_discarding_if_asked
echo "unavailable commands test passed"
