#!/usr/bin/env bash
# The options bars of the fill, warp, crop and symmetry tools in the real
# program (run inside xvfb-run): each tool's key (the fill, transform and
# symmetry commands bound to G, Q and Y in the user's hotkeys file, crop's
# own C) brings its bar up under the tool bar, and every button on it shows
# its picture: no stretch of the bar as wide as a button is bare.  Each bar
# is kept as SHOTS/options-<tool>.png (those of the drawn set are stored
# beside this test as data/options-<tool>.png, looked at once).
# Usage: options-bars-test.sh PROGRAM RESOURCES SHOTS
program=$1 resources=$2 shots=$3
. "$(dirname "$0")/program-session.sh"

mkdir -p "$shots"
bind_hotkey 687 71 683 81 743 89
start
await "no untitled document" title_is "Untitled @ 100.0 %"

# The options bar: the narrower of the two windows 44 points high.
bar=""
find_bar() {
  bar=$(for id in $(shown_windows); do
    read -r _ _ w h <<<"$(frame_of "$id")"
    [ "$h" = 44 ] && echo "$w $id"
  done | sort -n | awk 'NR == 1 && n++ == 0 { id = $2 } END { if (NR == 2) print id }')
  [ -n "$bar" ]
}
bar_shot() { # file
  local x y w h
  read -r x y w h <<<"$(frame_of "$bar")"
  import-im6.q16 -window root -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "$1"
}
# The bar drawn and still, and another than the one before (the previous
# tool's bar, or none).  A bar mapped but not yet painted is one colour, and
# two shots of it agree.
bar_still() {
  find_bar || return 1
  bar_shot "$work/bar-a.png"
  bar_shot "$work/bar-b.png"
  same "$work/bar-a.png" "$work/bar-b.png" || return 1
  [ "$(convert-im6.q16 "$work/bar-b.png" -format %k info:)" -gt 1 ] || return 1
  [ ! -f "$work/before.png" ] || ! same "$work/bar-b.png" "$work/before.png"
}
# The widest run of columns between the bar's grips (18 points at each end)
# without a pixel darker than the bar's light body inside its rim: a button
# without its picture leaves one at least a button (40 points) wide.
widest_bare() {
  convert-im6.q16 "$1" -crop 'x32+0+6' +repage -colorspace gray -threshold 85% -negate -scale 'x1!' -threshold 0 \
    -depth 8 \
    -compress none pgm:- | tail -n +4 | tr -s ' ' '\n' | grep -v '^$' |
    awk '{ v[NR - 1] = $1 } END { for (x = 18; x < NR - 18; x++) { run = v[x] ? 0 : run + 1
                                      if (run > widest) widest = run }
                                    print widest + 0 }'
}

for tool in symmetry:y fill:g warp:q crop:c; do
  name=${tool%:*} key=${tool#*:}
  focus_window
  keys "$key"
  await "$key shows no options bar of its own for the $name tool" bar_still
  kept=$shots/options-$name.png
  cp "$work/bar-b.png" "$kept"
  cp "$work/bar-b.png" "$work/before.png"
  bare=$(widest_bare "$kept")
  ((bare < 40)) || fail "the $name tool's options bar has a bare stretch $bare points wide: a button without its picture; kept as $kept"
done
quit_discarding_if_asked
echo "options bars test passed"
