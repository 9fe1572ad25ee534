#!/usr/bin/env bash
# The chosen brush's icon on the tool ring (run inside xvfb-run): the
# program as ./scripts/run starts it shows in the ring's tool indicator the
# factory library's icon of the brush in use, the pencil's; after a recorded
# change to the hard eraser, the eraser's.  Each indicator is found on the
# screen and compared with the outline and that icon composed here from the
# shipped pictures; the screens are kept in SHOTS.
# Usage: brush-indicator-test.sh PROGRAM SHOTS
set -euo pipefail
program=$1 shots=$2
here=$(cd "$(dirname "$0")" && pwd)
check=$here/brush-indicator-check.py
resources=$(dirname "$program")/Resources
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$shots"
library=$resources/Presets/brushes.sqlite3
[ -s "$library" ] || fail "no factory library in $resources"

# The indicator as it should look with a library icon: the icon made 17
# pixels across, in the middle of the 30-pixel outline.
convert-im6.q16 "$resources/modeIndicator_outline.png" -depth 8 "rgba:$work/outline.rgba"
indicator() { # icon-id
  python3 - "$library" "$1" "$work/$1.png" <<'PY'
import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("select img from Icons where id = ?", (sys.argv[2],)).fetchone()
if not row or not row[0]:
    sys.exit("no icon " + sys.argv[2] + " in the library")
open(sys.argv[3], "wb").write(row[0])
PY
  convert-im6.q16 "$resources/modeIndicator_outline.png" \( "$work/$1.png" -filter Triangle -resize 17x17 \) \
    -geometry +6+6 -composite -depth 8 "rgba:$work/$1.rgba"
}
indicator palette_fine
indicator palette_hardEraser

cat >"$work/eraser.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<recording version="1.2">
  <duration>0.200000</duration>
  <actions>
    <action>
      <type>ChangeBrush</type>
      <start>0.050000</start>
      <properties>
        <dict>
          <key>brushType</key><integer>10</integer>
          <key>flags</key><integer>0</integer>
        </dict>
      </properties>
    </action>
  </actions>
</recording>
XML

# One start of a user of its own; looks for a minute and a half until the
# indicator shows the wanted icon, keeping the last screen as SHOTS/NAME.png.
shows() { # name shown-icon other-icon program-arguments...
  local name=$1 shown=$2 other=$3 home=$work/$1
  shift 3
  mkdir -p "$home"
  mkdir -m 700 "$home/run"
  export HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
  export XDG_RUNTIME_DIR=$home/run
  rm -f "$work/ready"
  mkfifo "$work/ready"
  IKZ_TEST_READY_FD=3 "$program" --appwidth=1000 --appheight=700 "$@" 3>"$work/ready" >"$home/log" 2>&1 &
  pid=$!
  read -r -t 60 line <"$work/ready" || fail "$name: no first turn of the loop: $(cat "$home/log")"
  local found=no
  for ((until = SECONDS + 90; SECONDS < until; )); do
    import-im6.q16 -window root -depth 8 "$work/screen.ppm"
    if python3 "$check" "$work/screen.ppm" "$work/outline.rgba" "$work/$shown.rgba" "$work/$other.rgba" \
      >"$work/where" 2>"$work/why"; then
      found=yes
      break
    fi
  done
  convert-im6.q16 "$work/screen.ppm" "$shots/$name.png"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  [ "$found" = yes ] || fail "$name: $(cat "$work/why") $(cat "$work/where")"
  echo "$name: $(cat "$work/where")"
}
export IKZ_TURN_OFF_VEK=1 IKZ_TEST_NOT_FIRST_RUN=1 QT_QPA_PLATFORM=xcb IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1 IKZ_DISABLE_MULTI_TOUCH=1

# From the source folder, as ./scripts/run starts it.
cd "$here/../../../.."
shows pencil palette_fine palette_hardEraser
shows hard-eraser palette_hardEraser palette_fine --testrecording="$work/eraser.xml"
echo "brush indicator test passed"
