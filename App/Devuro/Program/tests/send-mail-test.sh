#!/usr/bin/env bash
# File > Send Mail... in the real program (run inside xvfb-run), with a
# stand-in mail program: the options open on TIFF; measuring writes the three
# formats to the mail's private folder; with PNG chosen by the keyboard the
# mail attaches that very file, a PNG, not written again.
# Usage: send-mail-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# The stand-in notes the attachment as it is while the mail is composed:
# "PATH INODE MODIFIED FORMAT".
mkdir -p "$work/tools"
cat >"$work/tools/xdg-email" <<TOOL
#!/bin/sh
[ "\$1" = --attach ] || exit 1
echo "\$(stat -c '%n %i %.9Y' "\$2") \$(identify -format '%m' "\$2")" >"$work/mailed.part"
mv "$work/mailed.part" "$work/mailed"
TOOL
chmod +x "$work/tools/xdg-email"
export PATH=$work/tools:$PATH

options() { named_window "Send Mail"; }
# The measured files of the mail's private folder: "PATH INODE MODIFIED".
measured() { find "$XDG_CACHE_HOME" -type f -name 'Devuro.*' -exec stat -c '%n %i %.9Y' {} \; | sort; }
three_measured() { [ "$(measured | wc -l)" -eq 3 ]; }
mailed() { [ -s "$work/mailed" ]; }

start
first_stroke
# The enabled item above Quit, the menu's last.
menu File 0
keys Up Up Return
await "File > Send Mail... shows no options" options
xdotool windowfocus --sync "$(options)"
# From TIFF, checked at the start: back to the measuring button, which gives
# the keyboard back to TIFF; then up to PNG.
keys shift+Tab space
await "measuring writes no files" three_measured
read -r png inode modified <<<"$(measured | grep '/Devuro\.png ')"
[ "$(stat -c %a "$(dirname "$png")")" = 700 ] || fail "the mail's folder is open to others"
keys Up Return
await "Send mails nothing" mailed
read -r attached attachedInode attachedModified format <"$work/mailed"
[ "$attached" = "$png" ] || fail "the mail attached $attached, not the measured $png"
[ "$attachedInode $attachedModified" = "$inode $modified" ] || fail "the attachment was written again"
[ "$format" = PNG ] || fail "the attachment is $format"
focus_window
quit_discarding
echo "send mail test passed"
