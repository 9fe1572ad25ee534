# Sourced by the program tests' sessions: the user's preferences start with
# the brush palette closed, as a test keeps the tool bar closed.  Docked at
# the main window's left it covers the canvas there, and it is one more
# top-level window of the program, shown once the main window is up.  A test
# that looks at the palette sets brush_palette=shown before it starts the
# program.  The key joins a preference file the test wrote itself.
close_brush_palette() {
  [ "${brush_palette:-}" = shown ] && return 0
  local folder=$XDG_CONFIG_HOME/Brenvik/Inkmoor/8.0/Zarin
  local file=$folder/userPreferences.xml
  local line='  <bool name="QBrush Palette Visible" value="false" default="true"/>'
  mkdir -p "$folder"
  if [ ! -s "$file" ]; then
    printf '%s\n' '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>' '<userPreferences version="1.1">' \
      "$line" '</userPreferences>' >"$file"
  elif ! grep -q 'name="QBrush Palette Visible"' "$file"; then
    sed -i "s|</userPreferences>|$line\n</userPreferences>|" "$file"
  fi
}
