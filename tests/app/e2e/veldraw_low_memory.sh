#!/usr/bin/env bash
# End to end in a small address space: runs the real veldraw in a real X window under
# `ulimit -v` of 25, 28 and 32 MiB. Under none of them may it die of a signal; at 28 and
# 32 MiB it shows its window and animates (two screenshots 600 ms apart differ where
# the ball and the banner move), and closes with Alt+F4 and exit code 0. At 25 MiB the
# window may not fit: whatever the program does then, it must end by itself or run.
# Just below 25 MiB the libraries themselves give out before the program's own code
# can answer: glibc aborts when it cannot register a thread-local destructor, a null
# string reaches strlen while SDL's video starts, and a static initializer's allocation
# fails before main.
#
#   veldraw_low_memory.sh <veldraw> <work folder> <build kind>
#
# A sanitized build (build kind "sanitized") cannot run under an address-space limit:
# the sanitizers reserve terabytes of shadow memory at start. It is skipped there, as it
# is without an X server, xdotool or ImageMagick (exit 77).
set -uo pipefail

veldraw="$1"
work="$2"
kind="$3"
main_title="Velnorix Draw Test 1.7"
box_title="veldraw"

if [ "$kind" = sanitized ]; then
  echo "skipped: a sanitized program reserves more address space than any of the limits"
  exit 77
fi
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=x11_session.sh
. "$here/x11_session.sh"

# Waits for the program to end and describes how: "exit N" or "signal NAME".
finish() {
  wait "$pid"
  local status=$?
  pid=""
  if [ "$status" -gt 128 ]; then
    echo "signal $(kill -l $((status - 128)))"
  else
    echo "exit $status"
  fi
}

# run LIMIT_MIB MUST_ANIMATE
run() {
  local mib="$1" must_animate="$2" box main how
  (
    ulimit -v $((mib * 1024))
    exec "$veldraw"
  ) >"$work/out_$mib.txt" 2>&1 &
  pid=$!
  if ! box="$(wait_window "$box_title")"; then
    ended || fail "$mib MiB: the message box did not appear within 20 s"
    how="$(finish)"
    echo "$mib MiB: ended before showing its box: $how; $(tr '\n' ' ' <"$work/out_$mib.txt")"
    [[ "$how" == exit* ]] || fail "$mib MiB: veldraw died of a $how"
    [ "$must_animate" = no ] || fail "$mib MiB: veldraw did not run"
    return
  fi
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
  wait_gone "$box_title" || fail "$mib MiB: Return did not dismiss the message box"
  if ! main="$(wait_window "$main_title")"; then
    if ended; then
      how="$(finish)"
      echo "$mib MiB: ended after its box: $how"
      [[ "$how" == exit* ]] || fail "$mib MiB: veldraw died of a $how"
      [ "$must_animate" = no ] || fail "$mib MiB: the main window never showed"
      return
    fi
    [ "$must_animate" = no ] || fail "$mib MiB: the main window never showed"
    echo "$mib MiB: runs without a main window"
    kill "$pid"
    how="$(finish)"
    [ "$how" = "signal TERM" ] || fail "$mib MiB: veldraw died of a $how before it was ended"
    return
  fi
  # The ball (canvas 2) and the banner (canvas 3) move every 100 ms: later screenshots,
  # taken every 0.1 s for up to 10 s, come to differ from an early one in both.
  import -window "$main" "$work/early_$mib.png" || fail "$mib MiB: no screenshot"
  local ball banner
  for _ in $(seq 100); do
    sleep 0.1
    import -window "$main" "$work/late_$mib.png" || fail "$mib MiB: no screenshot"
    ball="$(differing "early_$mib" "late_$mib" 190x200+210+10)"
    banner="$(differing "early_$mib" "late_$mib" 80x80+410+10)"
    [ "$ball" -gt 0 ] 2>/dev/null && [ "$banner" -gt 0 ] 2>/dev/null && break
    ended && break
  done
  echo "$mib MiB: since the early screenshot $ball pixels of canvas 2 and $banner of canvas 3 changed"
  if [ "$must_animate" = yes ]; then
    [ "$ball" -gt 0 ] 2>/dev/null || fail "$mib MiB: the ball did not move"
    [ "$banner" -gt 0 ] 2>/dev/null || fail "$mib MiB: the banner did not slide"
  fi
  xdotool key alt+F4
  for _ in $(seq 100); do
    ended && break
    sleep 0.1
  done
  ended || fail "$mib MiB: Alt+F4 did not end the program"
  how="$(finish)"
  [ "$how" = "exit 0" ] || fail "$mib MiB: ended with $how, not exit 0"
}

run 25 no
run 28 yes
run 32 yes
echo "PASS"
