#!/usr/bin/env bash
# SIGTERM at a first start, on the offscreen platform, where the usage-data
# question opens before the main window: the program ends by itself with
# status 0.
# Usage: quit-signal-first-start-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1 resources=$2
. "$(dirname "$0")/exit-status.sh"
fail() { echo "FAIL: $*" >&2; sed 's/^/  log: /' "$work/log" >&2; exit 1; }
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run IKZ_TURN_OFF_VEK=1 QT_QPA_PLATFORM=offscreen
mkdir -p "$work/bin"
ln "$program" "$work/bin/Devuro" 2>/dev/null || cp "$program" "$work/bin/Devuro"
ln -s "$(realpath "$resources")" "$work/bin/Resources"
for library in "$(dirname "$program")"/libDevuro*.so; do
  [ -e "$library" ] && ln -sf "$(realpath "$library")" "$work/bin/"
done
"$work/bin/Devuro" >"$work/log" 2>&1 &
pid=$!
# The question holds the start-up: the loop's first turn never comes.  The
# signal goes once the program says it has started (its first line), by
# which time it catches SIGTERM.
for ((until = SECONDS + 90; SECONDS < until; )); do
  grep -q "VEK initialized" "$work/log" && break
  sleep 0.1
done
grep -q "VEK initialized" "$work/log" || fail "the program does not start"
caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status")
(( (16#$caught >> 14) & 1 )) || fail "SIGTERM is not caught once the program says it has started"
kill -TERM "$pid"
for ((until = SECONDS + 90; SECONDS < until; )); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "SIGTERM with the question open does not end the program"
status=0
wait "$pid" || status=$?
pid=""
status=$(exit_status "$status" "$work/log")
[ "$status" -eq 0 ] || fail "status $status after SIGTERM"
echo "quit signal first start test passed"
