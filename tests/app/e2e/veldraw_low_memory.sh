#!/usr/bin/env bash
# End to end in a small address space: runs the real veldraw in a real X window under
# `ulimit -v` of 24, 28 and 32 MiB. Under none of them may it die of a signal; at 28 and
# 32 MiB it shows its window and animates (two screenshots 600 ms apart differ where
# the ball and the banner move), and closes with Alt+F4 and exit code 0. At 24 MiB the
# window may not fit: whatever the program does then, it must end by itself or run.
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
for tool in xdotool import compare convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "skipped: no DISPLAY"; exit 77; }
xdotool getmouselocation >/dev/null 2>&1 || { echo "skipped: cannot reach the X server at $DISPLAY"; exit 77; }

rm -rf "$work"
mkdir -p "$work"
pid=""
cleanup() { if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; fi; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

ended() { [ ! -e "/proc/$pid" ] || [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = Z ]; }

# The id of the one visible window whose title is exactly $1, waiting up to 20 s; fails
# at once when the program has ended.
wait_window() {
  local id=""
  for _ in $(seq 200); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    ended && return 1
    sleep 0.1
  done
  return 1
}

wait_gone() {
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    ended && return 0
    sleep 0.1
  done
  return 1
}

# How many pixels differ between two screenshots inside a region WxH+X+Y.
differing() {
  convert "$work/$1.png" -crop "$3" +repage "$work/crop_a.png"
  convert "$work/$2.png" -crop "$3" +repage "$work/crop_b.png"
  compare -metric AE "$work/crop_a.png" "$work/crop_b.png" null: 2>&1 | cut -d' ' -f1
}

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

run 24 no
run 28 yes
run 32 yes
echo "PASS"
