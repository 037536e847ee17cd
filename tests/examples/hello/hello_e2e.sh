#!/usr/bin/env bash
# The hello example in a real X window: click its button, check the new title and the
# red disc on a screenshot, close it with Escape and expect exit code 0. Skipped (77)
# without a display.
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY"; exit 77; }

fail() { echo "FAIL: $*"; [ -f "$work/shot.png" ] && cp "$work/shot.png" "${TMPDIR:-/tmp}/hello_e2e_shot.png"; exit 1; }

"$program" &
pid=$!

wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Hello$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no window titled Hello"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT of the client area

# The button lies at (150, 10), 100 x 30, in the client area.
xdotool mousemove --sync $((X + 200)) $((Y + 25)) click 1
title=""
for _ in $(seq 50); do
  title=$(xdotool getwindowname "$wid")
  [ "$title" = "Hello, clicked" ] && break
  sleep 0.1
done
[ "$title" = "Hello, clicked" ] || fail "title is '$title'"

# The canvas lies at (10, 10); whatever the tick, the disc covers canvas point (40, 40).
import -window root "$work/shot.png" || fail "no screenshot"
pixel=$(convert "$work/shot.png" -crop "1x1+$((X + 50))+$((Y + 50))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1)
[ "$pixel" = "#FF0000" ] || fail "disc pixel is $pixel"

xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --clearmodifiers Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running after Escape"
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "exit code $code"
echo "ok"
