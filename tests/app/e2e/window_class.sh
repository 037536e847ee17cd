#!/usr/bin/env bash
# The X11 class of a program's windows (WM_CLASS: res_name, then res_class) is the
# program's name, which the desktop entry's StartupWMClass gives, so that desktops
# match the windows to the entry. Also when the program is started through the
# dynamic loader, where SDL on its own would take the loader's name; a class set in
# SDL_VIDEO_X11_WMCLASS by the user stays, and SDL_VIDEO_WAYLAND_WMCLASS, which is
# Wayland's alone, changes nothing on X11.
#
#   window_class.sh <veldraw> <showcase> <work folder>
#
# Needs an X server in DISPLAY, xdotool, xprop and ImageMagick (x11_session.sh);
# without them it exits 77, which ctest reports as skipped.
set -uo pipefail

veldraw="$1"
showcase="$2"
work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
command -v xprop >/dev/null || { echo "skipped: xprop is not installed"; exit 77; }
# shellcheck source=x11_session.sh
. "$here/x11_session.sh"

# The interpreter that the kernel starts veldraw with, for a run of the loader itself.
loader="$(readelf -l "$veldraw" | sed -n 's/.*Requesting program interpreter: \(.*\)]/\1/p')"
[ -x "$loader" ] || fail "no program interpreter found in $veldraw"

# Writes the WM_CLASS of the first visible window of the command that follows to
# $work/class, then ends the command.
window_class() {
  "$@" 2>"$work/err" &
  pid=$!
  local id=""
  for _ in $(seq 200); do
    id="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1)"
    [ -n "$id" ] && break
    ended && break
    sleep 0.1
  done
  [ -n "$id" ] || { sed 's/^/  stderr: /' "$work/err"; fail "no window of: $*"; }
  xprop -id "$id" WM_CLASS >"$work/class"
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=""
}

# The class each run must give: expected WM_CLASS | command.
cases=(
  '"veldraw", "veldraw"|env -u SDL_VIDEO_X11_WMCLASS -u SDL_VIDEO_WAYLAND_WMCLASS '"$veldraw"
  '"showcase", "showcase"|env -u SDL_VIDEO_X11_WMCLASS -u SDL_VIDEO_WAYLAND_WMCLASS '"$showcase"
  '"veldraw", "veldraw"|env -u SDL_VIDEO_X11_WMCLASS -u SDL_VIDEO_WAYLAND_WMCLASS '"$loader $veldraw"
  '"users-own.class", "users-own.class"|env SDL_VIDEO_X11_WMCLASS=users-own.class '"$veldraw"
  '"veldraw", "veldraw"|env -u SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS=wayland-only '"$veldraw"
)
for c in "${cases[@]}"; do
  expected="WM_CLASS(STRING) = ${c%%|*}"
  read -r -a command <<<"${c#*|}"
  window_class "${command[@]}"
  seen="$(cat "$work/class")"
  [ "$seen" = "$expected" ] || fail "${command[*]}: $seen, not $expected"
  echo "${command[*]}: $seen"
done
echo "PASS: the windows' X11 class names the program"
