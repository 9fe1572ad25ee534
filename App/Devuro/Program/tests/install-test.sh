#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop sees:
# the desktop file, the icons at their sizes, and a program that finds its
# resources in share/devuro.
# Usage: install-test.sh BUILD-FOLDER
set -euo pipefail
build=$1
. "$(dirname "${BASH_SOURCE[0]}")/screen-test-lib.sh"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop-file-validate "$prefix/share/applications/devuro.desktop" || fail "desktop file refused"
grep -q '^Exec=Devuro %F$' "$prefix/share/applications/devuro.desktop" || fail "no Exec with %F"
for size in 48 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/devuro.png
  [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x${size}" ] || fail "icon $icon"
done

"$prefix/bin/Devuro" --version | grep -q '^Inkmoor ' || fail "no version text"

# (The minimal platform: the offscreen one leaks its screen at exit.)
export QT_QPA_PLATFORM=minimal
# Leak checks cannot run under strace.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 start_program strace -f -e trace=%file -o "$work/trace" "$prefix/bin/Devuro"
kill -TERM "$(pgrep -P "$pid" -x Devuro || echo "$pid")"
wait "$pid" || fail "the installed program ended with a failure: $(cat "$work/log")"
pid=""
grep -E "share/devuro\"?, .*= 0$" "$work/trace" | grep -qv ENOENT || fail "the resources in share/devuro were not found"
# The web views' library is installed where the program looks for it: the
# first start's Quick Tour opens it.
compgen -G "$prefix/lib*/devuro/libDevuroWebViews.so" >/dev/null || compgen -G "$prefix/lib/*/devuro/libDevuroWebViews.so" >/dev/null ||
  fail "the web views' library is not installed"
! grep -q "web views could not be loaded" "$work/log" || fail "$(cat "$work/log")"
# So is the movie writer's, opened on the first movie export.
compgen -G "$prefix/lib*/devuro/libDevuroVideoExport.so" >/dev/null ||
  compgen -G "$prefix/lib/*/devuro/libDevuroVideoExport.so" >/dev/null || fail "the movie writer's library is not installed"
echo "install test passed"
