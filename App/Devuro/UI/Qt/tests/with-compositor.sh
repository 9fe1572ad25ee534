#!/bin/sh
# Runs the command beside a compositing manager on the display, which the
# command waits for; the manager ends with it.
xcompmgr &
manager=$!
trap 'kill "$manager" 2>/dev/null' EXIT
"$@"
