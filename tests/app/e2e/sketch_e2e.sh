#!/usr/bin/env bash
# End to end: the sketch pad (examples/sketch), a C program of the platform's C API, in
# a real X window. Draws a stroke, picks the blue pen from the Pen menu (a click on
# the menu bar, then the keyboard in the open menu), undoes a stroke with Ctrl+Z,
# opens the About box with F1 and closes it with Enter, picks the green pen with F10
# and the arrows, and leaves through File > Exit (Alt+F, then x) with exit code 0.
#
#   sketch_e2e.sh <sketch> <work folder>
#
# Needs an X server in DISPLAY, xdotool and ImageMagick; without them it exits 77,
# which ctest reports as skipped.
set -uo pipefail

sketch="$1"
work="$2"

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=x11_session.sh
. "$here/x11_session.sh"

# The X window holds the menu bar (19 pixels) above the 480 x 320 client area.
bar=19

shot() { import -window "$main" "$work/$1.png" || fail "could not take the screenshot $1"; }
# The colour of one pixel of a screenshot at client point ($2, $3), as #RRGGBB.
pixel() { convert "$work/$1.png" -crop "1x1+$2+$(($3 + bar))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1; }

# Takes the screenshot $1 every 0.1 s, for up to 10 s, until client point ($2, $3) is
# the colour $4: a repaint comes when the X server and the program get to it.
wait_pixel() {
  for _ in $(seq 100); do
    shot "$1"
    [ "$(pixel "$1" "$2" "$3")" = "$4" ] && return 0
    ended && return 1
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s for the main window's title to be $1.
wait_title() {
  for _ in $(seq 100); do
    [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ] && return 0
    ended && return 1
    sleep 0.1
  done
  return 1
}

# A straight stroke with the left button from client point ($1, $2) to ($3, $4).
drag() {
  xdotool mousemove --window "$main" "$1" $(($2 + bar)) mousedown 1
  local i
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$main" $(($1 + ($3 - $1) * i / 8)) $(($2 + bar + ($4 - $2) * i / 8))
  done
  xdotool mouseup 1
}

# The visible windows of the display, one id a line.
visible_windows() { xdotool search --onlyvisible --class '' 2>/dev/null | sort; }

# Waits up to 10 s for an open menu: a visible window without a title that was not on
# the display before the program started.
wait_popup() {
  local popup=""
  for _ in $(seq 100); do
    popup="$(comm -13 "$work/before.txt" <(visible_windows) | while read -r id; do
      [ "$id" != "$main" ] && [ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ] && echo "$id"
    done | head -n1)"
    [ -n "$popup" ] && return 0
    ended && return 1
    sleep 0.1
  done
  return 1
}

visible_windows >"$work/before.txt"
"$sketch" &
pid=$!

main="$(wait_window "Sketch - strokes: 0")" || fail "the window \"Sketch - strokes: 0\" did not appear"
geometry="$(xdotool getwindowgeometry "$main" | sed -n 's/^ *Geometry: //p')"
[ "$geometry" = "480x$((320 + bar))" ] || fail "the window is $geometry"
echo "main window $main, $geometry"

# A red stroke, the pen the pad starts with.
drag 40 100 140 100
wait_title "Sketch - strokes: 1" || fail "the stroke was not counted"
wait_pixel red 90 100 "#FF0000" || fail "the stroke is not red: $(pixel red 90 100)"

# Pen > Blue: a click on File, the entry at the bar's left edge, opens its menu; two
# entries right is Pen, where b picks Blue.
xdotool mousemove --window "$main" 10 $((bar / 2)) click 1
wait_popup || fail "a click on the menu bar opened no menu"
xdotool key Right Right b
drag 40 150 140 150
wait_title "Sketch - strokes: 2" || fail "the blue stroke was not counted"
wait_pixel blue 90 150 "#0000FF" || fail "the Pen menu did not choose blue: $(pixel blue 90 150)"

# Ctrl+Z, a shortcut key of the accelerator table, takes the blue stroke away.
xdotool key ctrl+z
wait_title "Sketch - strokes: 1" || fail "Ctrl+Z did not undo the stroke"
wait_pixel undone 90 150 "#FFFFFF" || fail "the undone stroke is still drawn"

# F1: the About box, modal; Enter closes it.
xdotool key F1
about="$(wait_window "About Sketch")" || fail "F1 did not open the About box"
echo "about box $about"
xdotool key Return
wait_gone "About Sketch" || fail "Enter did not close the About box"

# Pen > Green from the keyboard alone: F10 selects File on the bar, two entries right
# is Pen, Down opens it and g picks Green.
wait_title "Sketch - strokes: 1" || fail "the pad lost its title"
xdotool key F10 Right Right Down
wait_popup || fail "F10, Right, Right, Down opened no menu"
xdotool key g
drag 40 200 140 200
wait_title "Sketch - strokes: 2" || fail "the green stroke was not counted"
wait_pixel green 90 200 "#00A000" || fail "the Pen menu did not choose green: $(pixel green 90 200)"

# File > Exit from the keyboard: Alt+F, the mnemonic of File, opens its menu, which
# stays open (the menu never takes the keyboard focus from the pad), and x, Exit's
# mnemonic, chooses it.
xdotool key alt+f
wait_popup || fail "Alt+F opened no menu"
sleep 0.5
[ -n "$(comm -13 "$work/before.txt" <(visible_windows) | grep -vx "$main")" ] || fail "the File menu closed at once"
xdotool key x
for _ in $(seq 100); do
  ended && break
  sleep 0.1
done
ended || fail "File > Exit did not end the program"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "the exit code was $status, not 0"
echo "PASS: exit code 0"
