#!/usr/bin/env bash
# Two starts at the same moment with one user's folders, as a double
# double-click makes them (run inside xvfb-run), each naming a picture of
# its own: exactly one runs with a window; the other hands its picture over
# to it and ends with status 0, and the picture opens in the one that runs.
# Three rounds, each with fresh folders; no start waits for the other.
# Usage: two-starts-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"
# The programs still running, by the ids their starts left.
trap 'kill -KILL $(cat "$work"/round*/*.pid 2>/dev/null) 2>/dev/null || true; rm -rf "$work"' EXIT

# What both starts of the round wrote.
logs() { for log in "$folder"/*.log; do sed "s|^|  ${log##*/}: |" "$log"; done; }
# start NAME: the program with the picture NAME.png, its id in NAME.pid while
# it runs; "NAME STATUS" goes to the round's fifo when it ends.
start() {
  {
    "$program" "$folder/pictures/$1.png" >"$folder/$1.log" 2>&1 &
    echo $! >"$folder/$1.pid"
    local status=0
    wait $! || status=$?
    rm "$folder/$1.pid"
    echo "$1 $status" >"$folder/ends"
  } &
}
# The next start to end, as "NAME STATUS"; a minute and a half is a safety net.
next_end() { read -r -t 90 name status <&"$ends" || fail "round $round: $1"$'\n'"$(logs)"; }
# The window of the running program titled with the picture, once it shows.
# Every try is a round trip to the X server.
shows() { [ -n "$(xdotool search --onlyvisible --pid "$running" --name "^$1 @ " 2>/dev/null)" ]; }

for round in 1 2 3; do
  folder=$work/round$round
  mkdir -p "$folder/pictures"
  mkdir -m 700 "$folder/run"
  export HOME=$folder/home XDG_CONFIG_HOME=$folder/config XDG_DATA_HOME=$folder/data XDG_CACHE_HOME=$folder/cache
  export XDG_RUNTIME_DIR=$folder/run
  convert-im6.q16 -size 40x30 xc:red "$folder/pictures/first.png"
  convert-im6.q16 -size 50x20 xc:blue "$folder/pictures/second.png"
  mkfifo "$folder/ends"
  exec {ends}<>"$folder/ends"

  start first
  start second

  # The one that ends hands its picture over; the other runs on.
  next_end "neither start ended, both run"
  handed=$name
  [ "$(exit_status "$status" "$folder/$handed.log")" -eq 0 ] ||
    fail "round $round: the $handed start ended with status $status"$'\n'"$(logs)"
  [ "$handed" = first ] && runner=second || runner=first
  running=$(cat "$folder/$runner.pid" 2>/dev/null) || fail "round $round: both starts ended"$'\n'"$(logs)"

  for ((until = SECONDS + 90; SECONDS < until; )); do
    shows "$handed.png" && break
  done
  shows "$handed.png" || fail "round $round: the $handed start's picture does not open in the running one," \
    "which shows: $(xdotool search --onlyvisible --pid "$running" --name ' @ ' getwindowname %@ 2>&1)"$'\n'"$(logs)"
  ! grep -q "served by another program" "$folder"/*.log || fail "round $round: a start ran beside the other"$'\n'"$(logs)"
  [ "$(xdotool search --onlyvisible --name ' @ ' | wc -l)" -eq 1 ] || fail "round $round: more than one main window"

  kill -TERM "$running"
  next_end "the running start does not end on SIGTERM"
  status=$(exit_status "$status" "$folder/$runner.log")
  [ "$status" -eq 0 ] || fail "round $round: status $status after SIGTERM"$'\n'"$(logs)"
  # Its log is whole once it has ended (the log's stream is buffered).
  grep -q "Opening $folder/pictures/$handed.png, handed over by another start" "$folder/$runner.log" ||
    fail "round $round: the running start's log does not name the picture handed over"$'\n'"$(logs)"
  exec {ends}<&-
done
echo "two starts test passed"
