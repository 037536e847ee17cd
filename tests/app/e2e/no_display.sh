#!/usr/bin/env bash
# A program that can reach no display ends by itself, with one line on standard error
# that names what it tried and exit code 69, whatever the reason:
#   - neither DISPLAY nor a Wayland compositor,
#   - a DISPLAY that names no X server,
#   - SDL_VIDEODRIVER=x11 with no X server,
#   - a WAYLAND_DISPLAY socket that nobody listens on.
#
#   no_display.sh <work folder> <program>...
#
# A program that hangs instead is stopped after 10 s and fails the case.
set -uo pipefail

work="$1"
shift
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
no_display=69

# A display number with no server: neither its socket nor its lock exists.
free_display=""
for n in $(seq 300 399); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    free_display=":$n"
    break
  fi
done
[ -n "$free_display" ] || { echo "skipped: no free display number"; exit 77; }

# A socket file nobody listens on, where a compositor would.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/runtime/wayland-dead" ||
  { echo "FAIL: could not make a dead socket"; exit 1; }

# name | environment given to the program (on top of an empty one) | words the line must hold
cases=(
  "nothing|XDG_RUNTIME_DIR=$work/runtime|DISPLAY is not set"
  "no runtime folder||XDG_RUNTIME_DIR"
  "display without a server|DISPLAY=$free_display XDG_RUNTIME_DIR=$work/runtime|$free_display"
  "x11 driver without a server|SDL_VIDEODRIVER=x11 DISPLAY=$free_display XDG_RUNTIME_DIR=$work/runtime|SDL_VIDEODRIVER=x11"
  "dead compositor|XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=wayland-dead|wayland-dead"
)

failed=0
for program in "$@"; do
  name="$(basename "$program")"
  for entry in "${cases[@]}"; do
    IFS='|' read -r label environment words <<<"$entry"
    # shellcheck disable=SC2086  # the environment is a list of words
    env -i PATH="$PATH" HOME="$work" $environment timeout 10 "$program" >"$work/out" 2>"$work/err" </dev/null
    status=$?
    lines="$(wc -l <"$work/err")"
    line="$(head -n1 "$work/err")"
    problem=""
    if [ "$status" -eq 124 ]; then
      problem="still running after 10 s"
    elif [ "$status" -ne "$no_display" ]; then
      problem="exit code $status, not $no_display"
    elif [ "$lines" -ne 1 ]; then
      problem="$lines lines on standard error, not 1"
    elif [[ "$line" != "$name: no display: "*"$words"* ]]; then
      problem="the line does not name \"$words\""
    elif [ -s "$work/out" ]; then
      problem="it wrote to standard output"
    fi
    if [ -n "$problem" ]; then
      echo "FAIL: $name, $label: $problem"
      sed 's/^/  stderr: /' "$work/err"
      failed=1
    else
      echo "ok: $name, $label: $line"
    fi
  done
done
exit "$failed"
