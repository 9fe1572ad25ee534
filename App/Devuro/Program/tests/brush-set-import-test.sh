#!/usr/bin/env bash
# A brush-set file named on the command line of the real program (run inside
# xvfb-run): its set is in the user's brush library, under the set's shown
# name and with its brushes, once the program has ended.  The brush presets
# file of an earlier version in the preference folder is brought into the
# library at that first start, once.
# Usage: brush-set-import-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# A set as the export writes it: the XML at the archive's top level.
mkdir "$work/set"
cat >"$work/set/Inks.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<brushPresets version="1.4">
  <group name="Inks" displayName="Night Inks" collapsed="false" maxCount="18">
    <brush name="Custom 10000">
      <strokeParameters spacingBias="1.000000" profile="hardSolid" stampBlendStyle="normal"/>
      <brushParameters minRadius="2.000000" maxRadius="9.000000" minOpacity="0.500000" maxOpacity="1.000000" squish="1.000000"/>
      <mediaType value="pen" cmdId="10000"/>
      <personalized name="Midnight Pen" icon="" iconType="custom" useTextureIcon="false"/>
    </brush>
    <brush name="Custom 10001">
      <brushParameters minRadius="4.000000" maxRadius="20.000000" minOpacity="0.200000" maxOpacity="0.900000" squish="1.000000"/>
      <mediaType value="brush" cmdId="10001"/>
      <personalized name="Dusk Brush" icon="" iconType="custom" useTextureIcon="false"/>
    </brush>
  </group>
</brushPresets>
XML
xmllint --noout "$work/set/Inks.xml"
(cd "$work/set" && zip -qj "$work/Inks.ikbrushes" Inks.xml)

# The program's private folders go here, to be seen gone.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
library() { sqlite3 "$preferences/UserBrushes_v100.sqlite3" "$1"; }

# The presets of an earlier version, waiting in the preference folder.
mkdir -p "$preferences"
cat >"$preferences/brushPresets.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<brushPresets version="1.4">
  <groups>
    <group name="Old Inks" displayName="Old Inks">
      <brush name="Old Pen">
        <strokeParameters spacingBias="1" profile="hardSolid"/>
        <brushParameters minRadius="1" maxRadius="5" minOpacity="0.5" maxOpacity="1" squish="1"/>
        <mediaType value="pen" cmdId="10003"/>
      </brush>
    </group>
  </groups>
</brushPresets>
XML

start "$work/Inks.ikbrushes"
imported() { [ "$(library "SELECT count(*) FROM BrushSet WHERE personalizedName = 'Night Inks'")" = 1 ]; }
await "the set did not reach the user library" imported
quit
[ "$(library 'PRAGMA integrity_check')" = ok ] || fail "the user library is damaged"
brushes=$(library "SELECT count(*) FROM Brush_BrushSet_Map m JOIN BrushSet s ON m.setUUID = s.uuid
                   WHERE s.personalizedName = 'Night Inks'")
[ "$brushes" = 2 ] || fail "the set holds $brushes brushes, not 2"
names=$(library "SELECT personalizedName FROM CustomBrush WHERE personalizedName IN ('Midnight Pen', 'Dusk Brush')
                 ORDER BY personalizedName" | tr '\n' ,)
[ "$names" = "Dusk Brush,Midnight Pen," ] || fail "the brushes stored: $names"
! ls "$TMPDIR" | grep '^brushes-' || fail "the import left its folder behind"
migrated=$(library "SELECT count(*) FROM Brush_BrushSet_Map m JOIN BrushSet s ON m.setUUID = s.uuid
                    WHERE s.name = 'Old Inks'")
[ "$migrated" = 1 ] || fail "the earlier version's group holds $migrated brushes in the library, not 1"

# The next start brings nothing over again.
start
quit
migrated=$(library "SELECT count(*) FROM BrushSet WHERE name = 'Old Inks'")
[ "$migrated" = 1 ] || fail "the earlier version's group is in the library $migrated times"

echo "brush set import test passed"
