#!/usr/bin/env bash
# A replay starts on the canvas its recording started on (run inside
# xvfb-run): a recording that names a 640 x 480 canvas, replayed by a fresh
# start without a size given, saves a 640 x 480 picture; a size given on the
# command line wins.  A recorded session of the classic crop tool (a
# rectangle dragged, then cropped to) replays on that tool and saves a
# picture of the rectangle's size.
# Usage: replay-canvas-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"

cat >"$work/recording.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<recording version="1.2">
<duration>0</duration>
<canvasWidth>640</canvasWidth>
<canvasHeight>480</canvasHeight>
<actions>
</actions>
</recording>
XML
replay() { # picture arguments...
  local status=0
  timeout 120 "$program" --testrecording="$work/recording.xml" --testsaveimage="$work/$1" "${@:2}" \
    >"$work/replay.log" 2>&1 || status=$?
  status=$(exit_status "$status" "$work/replay.log")
  [ "$status" -eq 0 ] || fail "the replay ended with status $status: $(cat "$work/replay.log")"
  identify-im6.q16 -format '%wx%h' "$work/$1"
}
size=$(replay recorded.png)
[ "$size" = 640x480 ] || fail "the replay saved a $size picture, not the recording's 640x480"
size=$(replay given.png --canvasx=320 --canvasy=200)
[ "$size" = 320x200 ] || fail "the replay saved a $size picture, not the given 320x200"

# The classic crop: pen events in view coordinates, at 100 % about the
# middle of the view, then the crop.
event() { # kind code type x y
  printf '<event><type>%s</type><typeid>%s</typeid><properties><dict><key>type</key><integer>%s</integer><key>x</key><real>%s</real><key>y</key><real>%s</real></dict></properties></event>\n' "$@"
}
pen() { event SimpleFloat 22 "$@"; }
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<recording version="1.2">\n<duration>0</duration>\n'
  printf '<canvasWidth>640</canvasWidth>\n<canvasHeight>480</canvasHeight>\n<actions>\n'
  printf '<action><type>Crop</type><start>0</start><events>\n'
  pen 3 0 0
  pen 0 300 200
  pen 2 400 250
  pen 2 500 300
  pen 1 500 300
  event Select 3 11 0 0
  pen 4 0 0
  printf '</events></action>\n</actions>\n</recording>\n'
} >"$work/recording.xml"
size=$(replay cropped.png --appwidth=800 --appheight=600)
[ "$size" = 200x100 ] || fail "the replayed classic crop saved a $size picture, not the rectangle's 200x100"
echo "replay canvas test passed"
