#!/usr/bin/env bash
# The real program under an X server (run inside xvfb-run) loads a recording
# of each recordable action type, one action a recording, as a test run that
# replays it no times: every type is known to the program itself, whichever
# library holds it.  A recording of a type that does not exist still cannot
# be loaded.
# Usage: action-types-test.sh PROGRAM
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/screen-test-lib.sh"
export IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1 IKZ_DISABLE_MULTI_TOUCH=1

types=(
  ActualSize AddImage Brush BrushResize CanvasSize ChangeBackground ChangeBrush ChangeColor ChangeColorJitter
  ChangeFloodFillSampleOption ChangeFloodFillTolerance ChangeLayer Clear Copy Crop CropNew Cut DisplayEditors
  EditTextLayer ExportFile FileNew FileNext FilePrev FlipBrush FlipCanvas FloodFill GradientFillReverseOption
  GrowCanvas ImageColor ImageSize ImportImages Lasso LastBrush LayerTransparency LayersEditorOperation
  LinearFillAction Nub OpenFile PanZoom RadialFillAction Redo RenameLayer ReorderLayers RotateCanvas SaveFile
  SaveFileAs Scroll Select SelectNew SnapAction SnapSwitch SolidFillAction Symmetry TpSelectLayer
  TpToggleSelectLayer TpWarpAction TransformLayer Undo ZoomToFit
)
[ "${#types[@]}" -eq 59 ] || fail "${#types[@]} types listed"

# The status and the output of a test run of the recording of one action of type.
replay_none() {
  printf '<recording><actions><action><type>%s</type></action></actions></recording>\n' "$1" >"$work/$1.xml"
  local attempt
  for attempt in 1 2 3 4 5; do
    status=0
    "$program" --testrecording "$work/$1.xml" --testsaveimage "$work/out.tif" --loop 0 >"$work/log" 2>&1 || status=$?
    # Under the sanitizers the leak checker itself may fail to stop the
    # program's threads at exit on a loaded machine, at times several runs
    # in a row; such a run says nothing of the program, so it is made again.
    grep -q "LeakSanitizer has encountered a fatal error" "$work/log" || break
  done
}

refused=()
for type in "${types[@]}"; do
  replay_none "$type"
  if [ "$status" -ne 0 ] || grep -q "cannot be loaded" "$work/log"; then
    refused+=("$type (status $status: $(grep -m1 "Test harness" "$work/log" || tail -n1 "$work/log"))")
  fi
done
[ "${#refused[@]}" -eq 0 ] || fail "not loaded: $(printf '%s; ' "${refused[@]}")"

replay_none NoSuchAction
[ "$status" -eq 1 ] && grep -q "cannot be loaded" "$work/log" ||
  fail "an unknown type: status $status, $(cat "$work/log")"
echo "action types test passed"
