#!/usr/bin/env bash
# The colour presets in the real program (run inside xvfb-run): a palette file
# holding one changed chip is read at start and written whole at quit, with
# the colour editor's swatches beside it, and so is a custom marker colour;
# a damaged one is named in the log and kept aside, and a sound file takes
# its place.
# Usage: colour-presets-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

palette=$preferences/colorPresets.xml editor=$preferences/editorColorPreset.xml
markers=$preferences/tavixPresets.xml
count() { xmllint --xpath "count($2)" "$1"; }

mkdir -p "$preferences"
cat >"$palette" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<colorPresets version="1.1"><flatColors><flatColor id="4" value="1,0,0,1"/></flatColors></colorPresets>
XML
cat >"$markers" <<XML
<tavixPresets version="1.2"><tavix name="Custom_001" baseColorName="B02" group="Custom">
<color r="120" g="180" b="235" a="255"/><object cmdId="1" enable="true"/></tavix>
<tavix name="Custom_002" baseColorName="R05" group="Custom"><object enable="false"/></tavix></tavixPresets>
XML
start
await "no untitled document" title_is "Untitled @ 100.0 %"
quit
xmllint --noout "$palette" "$editor" "$markers" || fail "a preset file written at quit does not parse"
marker=$(xmllint --xpath 'concat(//tavix/@name, " ", //tavix/@baseColorName, " ", //tavix/color/@b)' "$markers")
[ "$marker" = "Custom_001 B02 235" ] || fail "the custom marker colour read at start is lost: $marker"
[ "$(count "$markers" //tavix)" = 1 ] || fail "a removed custom marker colour is written again"
[ "$(count "$palette" //flatColor)" = 9 ] || fail "the palette file holds $(count "$palette" //flatColor) flat colours"
[ "$(count "$palette" //gradientColor)" = 9 ] || fail "the palette file holds no nine gradients"
chip=$(xmllint --xpath 'string(//flatColor[@id="4"]/@value)' "$palette")
[ "$chip" = "1.000000,0.000000,0.000000,1.000000" ] || fail "the fourth chip read at start is lost: $chip"
[ "$(count "$editor" //flatColor)" = 21 ] || fail "the editor file holds $(count "$editor" //flatColor) swatches"

damaged='<colorPresets version="1.1"><flatColors><flatColor id="1" value="0,0,1,1"/><flatColor'
printf '%s' "$damaged" >"$palette"
start
await "no untitled document" title_is "Untitled @ 100.0 %"
quit
grep -q "colorPresets.xml cannot be read" "$work/log" || fail "the damaged palette file is not named in the log"
[ "$(cat "$preferences/colorPresets.damaged-1.xml")" = "$damaged" ] || fail "the damaged file is not kept aside"
xmllint --noout "$palette" || fail "the palette file written after the damage does not parse"
chip=$(xmllint --xpath 'string(//flatColor[@id="1"]/@value)' "$palette")
[ "$chip" = "0.000000,0.000000,1.000000,1.000000" ] || fail "the chip read before the damage is lost: $chip"
echo "colour presets test passed"
