#!/usr/bin/env bash
# End to end: runs the real veldraw in a real X window, answers its message box, clicks
# its button, watches the animations through screenshots and closes it with Alt+F4,
# which reaches it because the program gives its active window the keyboard focus.
#
#   veldraw_e2e.sh <veldraw> <veldraw-snapshot> <work folder>
#
# The window's pixels are also compared with what veldraw-snapshot draws on the
# headless host for the same state: the same window system and fonts draw both.
#
# E2E_SCALE=N says that the program is to show each of its pixels as an N x N block
# (a dense screen): the window must then be N times the size, its screenshots are
# scaled down by N before they are compared, and clicks go to N times the points.
#
# Needs an X server in DISPLAY (the test command starts Xvfb when there is none),
# xdotool and ImageMagick; without them it exits 77, which ctest reports as skipped.
set -uo pipefail

veldraw="$1"
snapshot="$2"
work="$3"
main_title="Velnorix Draw Test 1.7"
box_title="veldraw"
scale="${E2E_SCALE:-1}"

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=x11_session.sh
. "$here/x11_session.sh"

# A screenshot of the main window, in the program's own pixels. Scaled, every N x N
# block must be of one colour.
shot() {
  import -window "$main" "$work/$1.png" || fail "could not take the screenshot $1"
  [ "$scale" -eq 1 ] && return
  mv "$work/$1.png" "$work/$1_scaled.png"
  convert "$work/$1_scaled.png" -sample "$((100 / scale))%" "$work/$1.png"
  convert "$work/$1.png" -sample "$((100 * scale))%" "$work/$1_blocks.png"
  local off
  off="$(compare -metric AE "$work/$1_scaled.png" "$work/$1_blocks.png" null: 2>&1 | cut -d' ' -f1)"
  [ "$off" = 0 ] || fail "$off pixels of the screenshot $1 are not in blocks of $scale x $scale"
}


# Canvas 1's scene below the logo and the button, and the button.
scene=210x134+0+95
button=100x30+100+10

# The colour of one pixel, as ImageMagick names it (for the log).
pixel() { convert "$work/$1.png" -format "%[pixel:p{$2,$3}]" info:; }

# Whether the screenshot $1 shows the scene and the button as the headless picture of
# the same state does.
like_headless() {
  local region
  for region in $scene $button; do
    [ "$(differing "$1" "headless_$1" "$region")" = 0 ] || return 1
  done
}

# Takes the screenshot $1 again every 0.1 s, for up to 10 s, until the command that
# follows holds: a repaint comes when the X server and the program get to it.
shot_until() {
  local name="$1"
  shift
  for _ in $(seq 100); do
    shot "$name"
    "$@" && return 0
    ended && return 1
    sleep 0.1
  done
  return 1
}

"$snapshot" "$work/headless_shown.png" || fail "veldraw-snapshot failed"
"$snapshot" --clicks 1 "$work/headless_hidden.png" || fail "veldraw-snapshot --clicks 1 failed"

"$veldraw" &
pid=$!

box="$(wait_window "$box_title")" || fail "the message box \"$box_title\" did not appear"
main="$(wait_window "$main_title")" || fail "the main window \"$main_title\" did not appear"
echo "message box $box, main window $main"
# The client area, 502 x 229 pixels of the program's, is the whole X window.
geometry="$(xdotool getwindowgeometry "$main" | sed -n 's/^ *Geometry: //p')"
[ "$geometry" = "$((502 * scale))x$((229 * scale))" ] || fail "the window is $geometry at scale $scale"

xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
wait_gone "$box_title" || fail "Return did not dismiss the message box"
# Nothing here moves the keyboard focus but the program (a bare X server has no window
# manager): once the box is gone the main window, active again, has taken it back, so
# typing reaches it and Alt+F4 at the end closes it without help.
for _ in $(seq 100); do
  focused="$(xdotool getwindowfocus 2>/dev/null)"
  [ "$focused" = "$main" ] && break
  sleep 0.1
done
[ "$focused" = "$main" ] || fail "after the box closed the keyboard focus is on window $focused, not on the main window"

# The button lies at (100, 10), 100 x 30 in the client area, which is the whole X
# window. Canvas 1 covers x 0 to 219 of the client area; the region below the logo and
# the button holds its ellipses, boxes and texts.
shot_until shown like_headless shown
xdotool mousemove --window "$main" $((150 * scale)) $((25 * scale)) click 1
shot_until hidden like_headless hidden
scene_changed="$(differing shown hidden $scene)"
caption_changed="$(differing shown hidden $button)"
echo "after the click: $scene_changed pixels of canvas 1's scene and $caption_changed of the button changed"
[ "$scene_changed" -gt 0 ] 2>/dev/null || fail "canvas 1 still shows after the click"
[ "$caption_changed" -gt 0 ] 2>/dev/null || fail "the button did not change"
# Before the click the scene and "hide CANVAS" show as on the headless host; after
# it, the form's face and "show CANVAS".
for state in shown hidden; do
  for region in $scene $button; do
    off="$(differing $state headless_$state $region)"
    [ "$off" = 0 ] || fail "$off pixels of $region differ from the headless picture when $state (see $work)"
  done
done
echo "where the scene was, (100, 195) is now $(pixel hidden 100 195)"

# The ball and the banner move every 100 ms: a later screenshot differs from an early
# one in canvas 2 (210, 10, 190 wide) and in canvas 3 (410, 10, 80 x 80).
moved() {
  ball_moved="$(differing early late 190x200+210+10)"
  banner_moved="$(differing early late 80x80+410+10)"
  [ "$ball_moved" -gt 0 ] 2>/dev/null && [ "$banner_moved" -gt 0 ] 2>/dev/null
}
shot early
shot_until late moved
echo "since the early screenshot: $ball_moved pixels of canvas 2 and $banner_moved of canvas 3 changed"
[ "$ball_moved" -gt 0 ] 2>/dev/null || fail "the ball did not move"
[ "$banner_moved" -gt 0 ] 2>/dev/null || fail "the banner did not slide"

xdotool key alt+F4
for _ in $(seq 100); do
  ended && break
  sleep 0.1
done
ended || fail "Alt+F4 did not end the program"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "the exit code was $status, not 0"
echo "PASS: exit code 0"
