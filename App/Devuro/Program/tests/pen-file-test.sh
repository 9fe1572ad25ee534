#!/usr/bin/env bash
# A digital-pen file opened in the real program (run inside xvfb-run): an
# InkML file's strokes are drawn into a new untitled canvas, marked as
# unsaved, with the brush in use, and show on the screen.
# Usage: pen-file-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

mkdir -p "$work/pen"
# One trace of full pressure, a V across the pen's page.
cat >"$work/pen/note.wac" <<'INK'
<ink><tracegroup id="layer0"><trace contextRef="#c">0 0 0 1023,500 1000 0 1023,1000 0 0 1023</trace></tracegroup></ink>
INK
start "$work/pen/note.wac"
opened() { [[ "$(title)" == "Untitled* @ "*" %" ]]; }
await "the pen file did not open: $(title)" opened
# The canvas away from the tool ring and the pads.
canvas=600x400+200+150
drawn() {
  drawn_and_still $canvas || return 1
  # Strokes in the brush's black over the white canvas: some dark pixels, not
  # a dark screen.
  dark=$(convert-im6.q16 "$work/settling-b.png" -colorspace Gray -threshold 50% -negate -format '%[fx:mean]' info:)
  awk -v d="$dark" 'BEGIN { exit !(d > 0.001 && d < 0.3) }'
}
await "the pen file's strokes do not show" drawn
quit_discarding_if_asked
echo "pen file test passed"
