#!/usr/bin/env bash
# Commands that cannot do their work in the real program (run inside
# xvfb-run) say why in an alert: Help > Check for Updates... with no update
# address configured, Help > News... with no news address, and File > Send
# to Inkmoor Wendrel with no such program installed.
# Usage: unavailable-commands-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"
unset IKZ_UPDATE_FEED_URL IKZ_NOTIFICATION_URL IKZ_NEWS_CHANNEL_ID

alert() { comm -13 "$work/windows" <(shown_windows) | head -n1 | grep .; }
alert_gone() { ! alert; }
# The command's alert, then its OK.  With no address the update check says
# so without its progress, which closes on its own when Return cancels it;
# the alert waits for its OK, and a second Return would reach the window
# under it.
says() { # why
  await "$1 brings no alert" alert
  xdotool windowfocus --sync "$(alert)"
  keys Return
  await "the alert of $1 stays up" alert_gone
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
