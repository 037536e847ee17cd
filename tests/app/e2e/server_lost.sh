#!/usr/bin/env bash
# A program whose X server goes away under it ends at once with exit code 1 and Xlib's
# message about the lost connection, instead of running on without a screen.
#
#   server_lost.sh <program> <window title>
#
# Starts an X server of its own (Xvfb picks a free display number), waits for the
# program's window, then ends the server.
set -uo pipefail

program="$1"
title="$2"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
xvfb_pid=""
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/err" ] && sed 's/^/  stderr: /' "$work/err"
  exit 1
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

"$program" 2>"$work/err" &
pid=$!
shown=""
for _ in $(seq 200); do
  xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || fail "the window \"$title\" did not appear on $DISPLAY"

kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
ended=""
for _ in $(seq 100); do
  if [ ! -e "/proc/$pid" ] || [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = Z ]; then
    ended=1
    break
  fi
  sleep 0.1
done
[ -n "$ended" ] || fail "still running 10 s after its X server ended"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 1 ] || fail "exit code $status, not 1"
# Xlib words the loss by what the failed call saw: a write into the closed socket gives
# "X connection to :N broken", a read of its end "XIO:  fatal IO error N (...) on X
# server ":N"". Which one comes depends on what the program was doing at the moment.
lost="X connection to $DISPLAY broken|fatal IO error [0-9]+ .* on X server \"$DISPLAY\""
grep -Eq "$lost" "$work/err" || fail "standard error does not give Xlib's message for the lost connection to $DISPLAY"
echo "PASS: exit code 1: $(grep -Em1 "$lost" "$work/err")"
