#!/usr/bin/env bash
# Runs a Windows program of the build under 32-bit Wine (CTest's emulator).
#
# Each build tree gets its own Wine prefix (made once, then reused), a HOME
# whose ALSA default is a null PCM (so DirectSound works with no sound card),
# LC_ALL=zh_CN.UTF-8 (ANSI code page 936) and, when DISPLAY is unset, an Xvfb
# display of its own (ZELK_XVFB_DEPTH bits, 24 by default). One persistent
# wineserver serves every run, so each program starts fast.
set -u
exe=$1; shift

find_build_dir() {
  local d
  d=$(cd "$(dirname "$1")" && pwd)
  while [ "$d" != / ]; do
    [ -f "$d/CMakeCache.txt" ] && { echo "$d"; return; }
    d=$(dirname "$d")
  done
  dirname "$1"
}
build=${ZELK_BUILD_DIR:-$(find_build_dir "$exe")}
state=$build/wine
mkdir -p "$state/home"
[ -f "$state/home/.asoundrc" ] || echo 'pcm.!default { type null }' > "$state/home/.asoundrc"

export WINEPREFIX=${ZELK_WINEPREFIX:-$state/prefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export HOME=$state/home
export LC_ALL=zh_CN.UTF-8
export LANG=zh_CN.UTF-8
depth=${ZELK_XVFB_DEPTH:-24}

exec 9>"$state/lock"
flock 9
if [ -z "${DISPLAY:-}" ]; then
  dispfile=$state/display-$depth
  if [ -f "$dispfile" ] && xdpyinfo -display "$(cat "$dispfile")" >/dev/null 2>&1; then
    :
  else
    n=$(( 100 + RANDOM % 800 ))
    while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
    setsid Xvfb ":$n" -screen 0 "1024x768x$depth" -nolisten tcp </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! > "$state/xvfb-$depth.pid"
    for _ in $(seq 100); do
      xdpyinfo -display ":$n" >/dev/null 2>&1 && break
      sleep 0.1
    done
    echo ":$n" > "$dispfile"
  fi
  export DISPLAY=$(cat "$dispfile")
fi
# Xvfb has no window manager: unmanaged windows are destroyed at once
# instead of after winex11's 2 s wait for a withdrawal nobody confirms.
unmanaged() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
  touch "$WINEPREFIX/.zelk-unmanaged"
}
if [ ! -f "$WINEPREFIX/.zelk-ready" ]; then
  wineboot -i </dev/null >"$state/wineboot.log" 2>&1
  unmanaged
  wineserver -w
  touch "$WINEPREFIX/.zelk-ready"
fi
[ -f "$WINEPREFIX/.zelk-unmanaged" ] || unmanaged
# A persistent wineserver; a second one for the same prefix exits at once.
setsid wineserver -p </dev/null >/dev/null 2>&1
flock -u 9
exec 9>&-

# Wine writes CR LF; CTest reads test lists and output as plain lines.
set -o pipefail
wine "$exe" "$@" | tr -d '\r'
