#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop sees:
# the desktop file, the icons at their sizes, and a program that finds its
# resources in share/devuro.
# Usage: install-test.sh BUILD-FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop-file-validate "$prefix/share/applications/devuro.desktop" || fail "desktop file refused"
grep -q '^Exec=Devuro %F$' "$prefix/share/applications/devuro.desktop" || fail "no Exec with %F"
for size in 48 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/devuro.png
  [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x${size}" ] || fail "icon $icon"
done

"$prefix/bin/Devuro" --version | grep -q '^Inkmoor ' || fail "no version text"

mkdir -m 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
# (The minimal platform: the offscreen one leaks its screen at exit.)
export XDG_RUNTIME_DIR=$work/run IKZ_TURN_OFF_VEK=1 IKZ_TEST_NOT_FIRST_RUN=1 QT_QPA_PLATFORM=minimal
mkfifo "$work/ready"
# Leak checks cannot run under strace.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 IKZ_TEST_READY_FD=3 strace -f -e trace=%file -o "$work/trace" "$prefix/bin/Devuro" 3>"$work/ready" >"$work/log" 2>&1 &
pid=$!
read -r -t 60 line <"$work/ready" || fail "no first turn of the loop: $(cat "$work/log")"
kill -TERM "$(pgrep -P "$pid" -x Devuro || echo "$pid")"
wait "$pid" || fail "the installed program ended with a failure: $(cat "$work/log")"
pid=""
grep -E "share/devuro\"?, .*= 0$" "$work/trace" | grep -qv ENOENT || fail "the resources in share/devuro were not found"
# The web views' library is installed where the program looks for it: the
# first start's Quick Tour opens it.
compgen -G "$prefix/lib*/devuro/libDevuroWebViews.so" >/dev/null || compgen -G "$prefix/lib/*/devuro/libDevuroWebViews.so" >/dev/null ||
  fail "the web views' library is not installed"
! grep -q "web views could not be loaded" "$work/log" || fail "$(cat "$work/log")"
echo "install test passed"
