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
# The starts not waited for yet.
live=""
trap '[ -n "$live" ] && kill -KILL $live 2>/dev/null; rm -rf "$work"' EXIT

# The main window's id (xdotool's) of the program, once it shows.
main_window() { xdotool search --onlyvisible --pid "$1" --name ' @ ' 2>/dev/null | head -n1; }
# Every wait is a round trip to the X server, for at most a minute and a half.
await() {
  local what=$1
  shift
  for ((until = SECONDS + 90; SECONDS < until; )); do
    "$@" >/dev/null 2>&1 && return 0
  done
  fail "$what"
}
titled() { [[ "$(xdotool getwindowname "$1")" == "$2 @ "* ]]; }

for round in 1 2 3; do
  folder=$work/round$round
  mkdir -p "$folder/pictures"
  mkdir -m 700 "$folder/run"
  export HOME=$folder/home XDG_CONFIG_HOME=$folder/config XDG_DATA_HOME=$folder/data XDG_CACHE_HOME=$folder/cache
  export XDG_RUNTIME_DIR=$folder/run
  convert-im6.q16 -size 40x30 xc:red "$folder/pictures/first.png"
  convert-im6.q16 -size 50x20 xc:blue "$folder/pictures/second.png"

  "$program" "$folder/pictures/first.png" >"$folder/first.log" 2>&1 &
  first=$!
  "$program" "$folder/pictures/second.png" >"$folder/second.log" 2>&1 &
  second=$!
  live="$first $second"

  # The one that ends hands its picture over; the other runs on.
  ended=""
  for ((until = SECONDS + 90; SECONDS < until; )); do
    for start in $first $second; do
      kill -0 "$start" 2>/dev/null || { ended=$start; break 2; }
    done
    xwininfo -root >/dev/null
  done
  [ -n "$ended" ] || fail "round $round: neither start ended, both run: $(cat "$folder"/*.log)"
  status=0
  wait "$ended" || status=$?
  if [ "$ended" = "$first" ]; then
    handed=first running=$second runner=second
  else
    handed=second running=$first runner=first
  fi
  live=$running
  [ "$(exit_status "$status" "$folder/$handed.log")" -eq 0 ] ||
    fail "round $round: the $handed start ended with status $status: $(cat "$folder/$handed.log")"
  kill -0 "$running" 2>/dev/null || fail "round $round: both starts ended: $(cat "$folder"/*.log)"

  window=""
  find_window() { window=$(main_window "$running") && [ -n "$window" ]; }
  await "round $round: the running start shows no main window: $(cat "$folder"/*.log)" find_window
  await "round $round: the $handed start's picture does not open in the running one" titled "$window" "$handed.png"
  grep -q "Opening $folder/pictures/$handed.png, handed over by another start" "$folder"/*.log ||
    fail "round $round: the running start's log does not name the picture handed over"
  ! grep -q "served by another program" "$folder"/*.log || fail "round $round: a start ran beside the other"
  [ "$(xdotool search --onlyvisible --name ' @ ' | wc -l)" -eq 1 ] || fail "round $round: more than one main window"

  kill -TERM "$running"
  status=0
  wait "$running" || status=$?
  live=""
  status=$(exit_status "$status" "$folder/$runner.log")
  [ "$status" -eq 0 ] || fail "round $round: status $status after SIGTERM"
done
echo "two starts test passed"
