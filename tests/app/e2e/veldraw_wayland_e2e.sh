#!/usr/bin/env bash
# End to end on Wayland: runs the real veldraw on SDL's Wayland driver under weston,
# nested in the X server in DISPLAY (its x11 backend, pixman renderer), and checks what
# veldraw_e2e.sh checks on X11: the message box shows and Return answers it, the scene
# shows as on the headless host, a click on the button hides it, the animations run
# and Alt+F4 ends the program with exit code 0; also that the close box ends it, and
# that its windows' app_id is the program's name.
#
# Memory: no EGL or OpenGL library may be loaded (SDL 2.26 would give each Wayland
# window an EGL surface, and Mesa with it), and a run without libdecor's frames may
# peak at no more than 1.2 times the same run on X11. The run with frames goes to the
# log only: libdecor's cairo plugin brings cairo, pango and glib, some 8 MiB more.
#
#   veldraw_wayland_e2e.sh <veldraw> <veldraw-snapshot> <work folder>
#
# E2E_OUTPUT_SCALE=N gives weston's output a scale of N (a dense screen): the client
# area must then show each of the program's pixels as an N x N block. Screenshots are
# scaled down by N before they are compared, and input goes to N times the points.
# The title bar check then also finds a title bar that libdecor drew at the new scale
# but the compositor shows in part (libdecor 0.1.1, see SdlHost::RedrawScaledFrames).
#
# Weston places windows where it likes, so they are found on the screen (Xvfb's root
# window, which weston's output covers) by their pixels (locate.py): the main window
# by canvas 1 from veldraw-snapshot, the message box by its picture from an X11 run
# first. Input goes through xdotool to weston's X window. Exits 77 (skipped) without
# weston, xdotool, ImageMagick or python3.
set -uo pipefail

veldraw="$1"
snapshot="$2"
work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
scale="${E2E_OUTPUT_SCALE:-1}"
for tool in weston xdotool import compare convert python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "skipped: no DISPLAY"; exit 77; }

rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
pid=""
weston_pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; fi
  if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; fi
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/veldraw.err" ] && sed 's/^/  veldraw: /' "$work/veldraw.err"
  exit 1
}
ended() { [ ! -e "/proc/$pid" ] || [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = Z ]; }
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"; }

# Canvas 1's scene and the button, in the client area.
scene=210x134+0+95
button=100x30+100+10
"$snapshot" "$work/headless_shown.png" || fail "veldraw-snapshot failed"
"$snapshot" --clicks 1 "$work/headless_hidden.png" || fail "veldraw-snapshot --clicks 1 failed"

# The same run on X11 first: the message box's picture, and the memory to compare.
"$veldraw" 2>"$work/veldraw.err" &
pid=$!
box_x11=""
for _ in $(seq 200); do
  box_x11="$(xdotool search --onlyvisible --name '^veldraw$' 2>/dev/null | head -n1)"
  [ -n "$box_x11" ] && break
  ended && fail "veldraw ended on X11"
  sleep 0.1
done
[ -n "$box_x11" ] || fail "the message box did not appear on X11"
# The box's picture once it is painted: more than one colour, and the same in two
# pictures 0.1 s apart.
box_painted=no
for _ in $(seq 100); do
  import -window "$box_x11" "$work/box_next.png" || fail "no picture of the message box"
  if [ -e "$work/box.png" ] && [ "$(convert "$work/box_next.png" -format %k info:)" -gt 1 ] &&
    [ "$(compare -metric AE "$work/box.png" "$work/box_next.png" null: 2>&1 | cut -d' ' -f1)" = 0 ]; then
    box_painted=yes
    break
  fi
  mv "$work/box_next.png" "$work/box.png"
  sleep 0.1
done
[ "$box_painted" = yes ] || fail "the message box was not painted on X11"
xdotool windowfocus --sync "$box_x11" 2>/dev/null
xdotool key Return
sleep 1
x11_peak="$(peak_kib)"
kill "$pid"
wait "$pid" 2>/dev/null
pid=""

# Weston with a socket of its own, its output in an X window at the root's top-left;
# no panel (windows could go under it), no animations, a plain background.
socket="veldraw-e2e-$$"
cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0

[shell]
panel-position=none
background-color=0xff204060
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
XDG_RUNTIME_DIR="$work/runtime" weston --backend=x11-backend.so --use-pixman --config="$work/weston.ini" \
  --socket="$socket" --width=1024 --height=768 --scale="$scale" >"$work/weston.log" 2>&1 &
weston_pid=$!
output=""
for _ in $(seq 100); do
  output="$(xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null | head -n1)"
  [ -n "$output" ] && [ -S "$work/runtime/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log"; fail "weston did not start"; }
  sleep 0.1
done
[ -n "$output" ] || fail "weston's output window did not appear"
eval "$(xdotool getwindowgeometry --shell "$output")"
origin_x="$X"
origin_y="$Y"
# In the output's own pixels, which the compositor shows at its scale.
output_width=$((WIDTH / scale))
output_height=$((HEIGHT / scale))
# Weston follows the pointer from the moment it enters its window: the pointer goes
# out of it and back.
xdotool mousemove $((origin_x + WIDTH + 10)) $((origin_y + HEIGHT + 10))
sleep 0.2
xdotool mousemove $((origin_x + WIDTH / 2)) $((origin_y + HEIGHT / 2))
# The X server has no window manager: weston's window gets the keyboard explicitly, so
# that the keys typed below reach the compositor whatever the server's focus was left
# at (focus that is None reaches no window at all).
xdotool windowfocus --sync "$output" 2>/dev/null || xdotool windowfocus "$output"

# A screenshot of weston's output as the screen shows it.
shot() {
  import -window root -crop "${WIDTH}x$HEIGHT+$origin_x+$origin_y" +repage "$work/$1.png" || fail "no screenshot $1"
  [ "$scale" -eq 1 ] && return
  mv "$work/$1.png" "$work/$1_scaled.png"
  convert "$work/$1_scaled.png" -sample "$((100 / scale))%" "$work/$1.png"
}
# Scaled, each pixel of the client area in the last screenshot $1 must be a block of
# one colour (the decorations are drawn at the output's scale itself).
check_blocks() {
  [ "$scale" -eq 1 ] && return
  local area="$((502 * scale))x$((229 * scale))+$((main_x * scale))+$((main_y * scale))" off
  convert "$work/$1_scaled.png" -crop "$area" +repage "$work/client_scaled.png"
  convert "$work/client_scaled.png" -sample "$((100 / scale))%" -sample "$((100 * scale))%" "$work/client_blocks.png"
  off="$(compare -metric AE "$work/client_scaled.png" "$work/client_blocks.png" null: 2>&1 | cut -d' ' -f1)"
  [ "$off" = 0 ] || fail "$off pixels of the client area are not in blocks of $scale x $scale"
}
# Waits up to 20 s until the region $2 of picture $1 is on the screen; prints where.
wait_for() {
  local at=""
  for _ in $(seq 100); do
    shot seen
    at="$("$here/locate.py" "$work/seen.png" "$work/$1.png" ${2:+"$2"})" && { echo "$at"; return 0; }
    ended && return 1
    sleep 0.2
  done
  return 1
}
# Waits up to 20 s until the message box's picture is nowhere on the screen.
wait_box_gone() {
  for _ in $(seq 100); do
    shot seen
    "$here/locate.py" "$work/seen.png" "$work/box.png" >/dev/null || return 0
    ended && return 1
    sleep 0.2
  done
  return 1
}
# Clicks at a point of weston's output. Weston takes the pointer's place from the motion
# events of its X window, which may come after a click sent at once.
click_at() {
  xdotool mousemove $((origin_x + $1 * scale)) $((origin_y + $2 * scale))
  sleep 0.3
  xdotool click 1
  sleep 0.2
  park_pointer
}
# Weston draws the pointer into its output: it goes to the corner farthest from the
# main window before the next screenshot.
park_pointer() {
  local x=$((output_width - 20)) y=$((output_height - 20))
  [ "$main_x" -gt $((output_width / 2 - 251)) ] && x=20
  [ "$main_y" -gt $((output_height / 2 - 115)) ] && y=60
  xdotool mousemove $((origin_x + x * scale)) $((origin_y + y * scale))
  sleep 0.2
}
# How many pixels of region WxH+X+Y differ between two screenshots.
differing() {
  convert "$work/$1.png" -crop "$3" +repage "$work/crop_a.png"
  convert "$work/$2.png" -crop "$3" +repage "$work/crop_b.png"
  compare -metric AE "$work/crop_a.png" "$work/crop_b.png" null: 2>&1 | cut -d' ' -f1
}

# Starts veldraw on weston; with "frameless", without libdecor, so without frames.
start_wayland() {
  local frames=yes
  [ "${1:-}" = frameless ] && frames=no
  env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$work/runtime" \
    SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR="$([ "$frames" = yes ] && echo 1 || echo 0)" "$veldraw" 2>"$work/veldraw.err" &
  pid=$!
  wait_for box >/dev/null || fail "the message box did not appear on Wayland"
  # Weston gives the newest window the keyboard. The main window shows its scene
  # already behind the box, wherever weston placed the two: the box must go first.
  xdotool key Return
  wait_box_gone || fail "Return did not dismiss the message box on Wayland"
  local at
  at="$(wait_for headless_shown "$scene")" || fail "after Return, the scene did not appear on Wayland"
  read -r main_x main_y <<<"$at"
  main_y=$((main_y - 95))
  "$here/locate.py" "$work/seen.png" "$work/box.png" >/dev/null && fail "the message box is still on the screen"
  echo "main window's client area at ($main_x, $main_y) of weston's output"
  park_pointer
  [ "$frames" = yes ] || return 0
  # libdecor's title bar lies above the client area: none of weston's background there.
  local bare
  bare="$(convert "$work/seen.png" -crop "502x20+$main_x+$((main_y - 20))" +repage -fill black +opaque '#204060' \
    -fill white -opaque '#204060' -format '%[fx:int(mean*w*h+0.5)]' info:)"
  [ "$bare" = 0 ] || fail "$bare pixels of the background show where the title bar should be"
}

start_wayland
shot shown
convert "$work/shown.png" -crop "502x229+$main_x+$main_y" +repage "$work/client_shown.png"
off="$(differing client_shown headless_shown "$button")"
[ "$off" = 0 ] || fail "$off pixels of the button differ from the headless picture"
check_blocks shown

click_at $((main_x + 150)) $((main_y + 25))
wait_for headless_hidden "$scene" >/dev/null || fail "the click did not hide canvas 1"
shot hidden
convert "$work/hidden.png" -crop "502x229+$main_x+$main_y" +repage "$work/client_hidden.png"
off="$(differing client_hidden headless_hidden "$button")"
[ "$off" = 0 ] || fail "$off pixels of the button differ from the headless picture after the click"

# The ball and the banner move every 100 ms: a later screenshot, taken every 0.1 s for
# up to 10 s, comes to differ from an early one in both.
shot early
for _ in $(seq 100); do
  sleep 0.1
  shot late
  ball_moved="$(differing early late "190x200+$((main_x + 210))+$((main_y + 10))")"
  banner_moved="$(differing early late "80x80+$((main_x + 410))+$((main_y + 10))")"
  [ "$ball_moved" -gt 0 ] 2>/dev/null && [ "$banner_moved" -gt 0 ] 2>/dev/null && break
  ended && break
done
echo "since the early screenshot: $ball_moved pixels of canvas 2 and $banner_moved of canvas 3 changed"
[ "$ball_moved" -gt 0 ] 2>/dev/null || fail "the ball did not move"
[ "$banner_moved" -gt 0 ] 2>/dev/null || fail "the banner did not slide"

wayland_peak="$(peak_kib)"
echo "peak resident memory: $wayland_peak KiB on Wayland, $x11_peak KiB on X11"
# No EGL, OpenGL or Mesa driver library (SDL itself links libgbm and libwayland-egl,
# which are small): the windows have no EGL surface.
gl="$(awk '$6 ~ /\/(libEGL|libGL|libLLVM)[^/]*$|_dri\.so$/ { print $6 }' "/proc/$pid/maps" | sort -u)"
[ -z "$gl" ] || fail "veldraw loaded $(echo $gl)"

xdotool key alt+F4
for _ in $(seq 100); do ended && break; sleep 0.1; done
ended || fail "Alt+F4 did not end the program"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "after Alt+F4 the exit code was $status, not 0"

# The close box: the rightmost button of the title bar that libdecor draws above the
# client area.
start_wayland
click_at $((main_x + 502 - 10)) $((main_y - 12))
for _ in $(seq 100); do ended && break; sleep 0.1; done
ended || fail "the close box did not end the program"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "after the close box the exit code was $status, not 0"

# Keys still reach the program when the compositor leaves the keyboard with the
# message box that Return answered: Alt+F4 at once, with no click in between.
start_wayland
xdotool key alt+F4
for _ in $(seq 100); do ended && break; sleep 0.1; done
ended || fail "Alt+F4 right after the message box did not end the program"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "after Alt+F4 right after the message box the exit code was $status, not 0"

# The memory of a run without frames, with the scene shown for a second as on X11.
start_wayland frameless
sleep 1
frameless_peak="$(peak_kib)"
echo "peak resident memory without libdecor's frames: $frameless_peak KiB"
[ $((frameless_peak * 10)) -le $((x11_peak * 12)) ] ||
  fail "without frames veldraw peaked at $frameless_peak KiB on Wayland, more than 1.2 times the $x11_peak KiB on X11"
xdotool key alt+F4
for _ in $(seq 100); do ended && break; sleep 0.1; done
ended || fail "Alt+F4 did not end the program without frames"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "after Alt+F4 without frames the exit code was $status, not 0"

# Each window's app_id, which desktops match to the desktop entry, names the program
# as its X11 class does (window_class.sh), also when the program is started through
# the dynamic loader: the requests as libwayland writes them down, once the message
# box is up.
loader="$(readelf -l "$veldraw" | sed -n 's/.*Requesting program interpreter: \(.*\)]/\1/p')"
[ -x "$loader" ] || fail "no program interpreter found in $veldraw"
env -u DISPLAY -u SDL_VIDEO_X11_WMCLASS -u SDL_VIDEO_WAYLAND_WMCLASS SDL_VIDEODRIVER=wayland WAYLAND_DEBUG=client \
  WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$work/runtime" "$loader" "$veldraw" 2>"$work/protocol.log" &
pid=$!
wait_for box >/dev/null || fail "the message box did not appear on Wayland through the loader"
kill "$pid"
wait "$pid" 2>/dev/null
pid=""
app_ids="$(grep -o 'set_app_id("[^"]*")' "$work/protocol.log" | sort | uniq -c | sed 's/^ *//')"
echo "app_id requests: $app_ids"
[ "$app_ids" = '2 set_app_id("veldraw")' ] || fail "the windows' app_id requests were: $app_ids"
echo "PASS: on Wayland, Alt+F4 and the close box end the program with exit code 0, memory within 1.2 times X11's without frames, and its windows' app_id is veldraw"
