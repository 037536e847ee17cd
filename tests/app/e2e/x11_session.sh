# The helpers that the end-to-end scripts on a real X server share, sourced after the
# script has set `work`: the checks that skip a run (exit 77) without an X server,
# xdotool or ImageMagick, a fresh work folder, the program's pid and its end, windows
# by title, and the comparison of screenshots.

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

# Whether the program has ended (a child that has ended stays a zombie until waited for).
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

# Waits up to 10 s until no visible window has the title $1 (a program that has ended
# has none).
wait_gone() {
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    ended && return 0
    sleep 0.1
  done
  return 1
}

# How many pixels differ between two pictures inside a region WxH+X+Y.
differing() {
  convert "$work/$1.png" -crop "$3" +repage "$work/crop_a.png"
  convert "$work/$2.png" -crop "$3" +repage "$work/crop_b.png"
  compare -metric AE "$work/crop_a.png" "$work/crop_b.png" null: 2>&1 | cut -d' ' -f1
}
