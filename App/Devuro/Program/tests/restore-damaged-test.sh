#!/usr/bin/env bash
# A restore after a quit signal, tried as a user would (run inside
# xvfb-run): on a new canvas P turns the perspective guides on, a stroke
# paints the first layer, Ctrl+L adds a layer and a second stroke paints it;
# SIGTERM keeps the unsaved work.  The auto-saved file of the second layer
# then loses its place record (one tag's number changed, as a flipped bit
# does).  The next start restores the document, says that a layer was left
# out, and keeps the rest: saved as a layered TIFF, the restored document
# holds the first layer with its stroke, not the second, and the guides'
# text.
# Usage: restore-damaged-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1
resources=$2
check=$(dirname "$0")/persp-guides-check.py
source "$(dirname "$0")/program-session.sh"

app_width=1200 app_height=800
bool_preference "$preferences" "Default save format is Tiff" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"
keys p
horizon_shown() { shot "$work/screen.ppm" && python3 "$check" horizon "$work/screen.ppm" >/dev/null; }
await "P shows no horizon" horizon_shown
stroke 380 300 600 380
await "the stroke leaves the title unmarked: $(title)" title_is "Untitled* @ 100.0 %"
keys ctrl+l
stroke 380 500 600 580

kill -TERM "$pid"
ended
autosave=$shared/Autosave
[ -f "$autosave/index" ] || fail "SIGTERM kept no auto-saved copy"

# The current layer's file carries its place in the HostComputer tag (316)
# of its first directory; it loses it.
damaged=$(python3 - "$autosave/0" <<'PYTHON'
import os, re, struct, sys
folder = sys.argv[1]
with open(os.path.join(folder, "index")) as index:
    active = re.search(r'active_layer="([^"]+)"', index.read()).group(1)
with open(os.path.join(folder, active), "r+b") as f:
    data = bytearray(f.read())
    order = "<" if data[:2] == b"II" else ">"
    ifd = struct.unpack(order + "I", data[4:8])[0]
    for i in range(struct.unpack(order + "H", data[ifd:ifd + 2])[0]):
        at = ifd + 2 + 12 * i
        if struct.unpack(order + "H", data[at:at + 2])[0] == 316:
            data[at:at + 2] = struct.pack(order + "H", 65000)
            f.seek(0)
            f.write(data)
            print(active)
            break
PYTHON
)
[ -n "$damaged" ] || fail "the current layer's auto-saved file holds no place"

# The message comes before the program's first loop turn: it is answered
# before that turn is awaited.
rm -f "$work/ready"
mkfifo "$work/ready"
IKZ_TEST_READY_FD=3 "$work/bin/Devuro" --appwidth=$app_width --appheight=$app_height 3>"$work/ready" >>"$work/log" 2>&1 &
pid=$!
exec 4<"$work/ready"
# A shown window of the program with a title that is not the main window's,
# given the keyboard.
message_window() {
  local id name
  for id in $(shown_windows); do
    name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
    [ -z "$name" ] || [[ "$name" == *" @ "* ]] && continue
    timeout 20 xdotool windowfocus --sync "$id" 2>/dev/null && { echo "$id"; return 0; }
  done
  return 1
}
await "the restore says nothing of the layer it left out" message_window
message=$(message_window)
keys Return
gone() { ! shown_windows | grep -qx "$message"; }
await "the message stays up" gone
read -r -t 60 line <&4 || fail "no first turn of the loop"
exec 4<&-
await "no main window" main_window
focus_window
restored() { [[ "$(title)" == *"* @ "* ]]; }
await "no restored document: $(title)" restored

save_as "$work/restored.tif"
# The canvas's first layer, and not the "Layer2" that Ctrl+L put above it.
names=$(tiffinfo "$work/restored.tif" 2>/dev/null | sed -n 's/^ *PageName: //p' | grep -vx Thumbnail | tr '\n' ' ')
[ "$(wc -w <<<"$names")" = 1 ] && [ "$names" != "Layer2 " ] || fail "the restored document's layers: $names"
[ "$(darkest_saved "$work/restored.tif")" != 1 ] || fail "the first layer came back without its stroke"
read -r width height <<<"$(tiff_size "$work/restored.tif")"
python3 "$check" text "$work/restored.tif" "$width" "$height" || fail "the restored document lost its perspective guides"
quit
echo "restore of a damaged auto-save test passed"
