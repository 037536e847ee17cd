#!/usr/bin/env bash
# Measures what a running program costs under Xvfb: the time from process start to
# its first window (the message box) being mapped, then, after the box is dismissed,
# CPU time per second of run, wake-ups (context switches of all its threads) per
# second and peak resident memory, over a fixed interval.
#
#   bench/program_cost.sh [--seconds N] [--first-title T] [--main-title T] PROGRAM [ARGS...]
#
# Defaults fit veldraw: the first window is the box "veldraw", dismissed with Return;
# the main window "Velnorix Draw Test 1.7" is closed with Alt+F4 at the end.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds=20
first_title="veldraw"
main_title="Velnorix Draw Test 1.7"
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --first-title) first_title="$2"; shift 2 ;;
    --main-title) main_title="$2"; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--seconds N] PROGRAM [ARGS...]" >&2; exit 2; }

tool_dir="${TMPDIR:-/tmp}/veldraw-bench-tools"
mkdir -p "$tool_dir"
if [ ! -x "$tool_dir/launch_mapped" ] || [ "$here/tools/launch_mapped.c" -nt "$tool_dir/launch_mapped" ]; then
  cc -O2 -o "$tool_dir/launch_mapped" "$here/tools/launch_mapped.c" -lX11
fi

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 130 160); do
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi

# Warm the page cache so the start-up figure is that of a warm machine.
cat "$1" >/dev/null 2>&1 || true

mapfile -t launched < <("$tool_dir/launch_mapped" "$first_title" 10 "$@")
startup_ms="${launched[0]}"
box_window="${launched[1]}"
pid="${launched[2]}"
[ "$startup_ms" != "-1" ] || { kill "$pid" 2>/dev/null; echo "no window '$first_title' appeared" >&2; exit 1; }

if [ -n "$first_title" ] && [ "$first_title" != "$main_title" ]; then
  xdotool windowfocus --sync "$box_window" key Return
fi
sleep 1

# Sums over all threads: run time in ns (schedstat) and context switches.
sample() {
  local run=0 switches=0 t
  for t in /proc/"$pid"/task/*; do
    read -r ns _ _ < "$t/schedstat" || continue
    run=$((run + ns))
    local v nv
    v=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")
    nv=$(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$t/status")
    switches=$((switches + v + nv))
  done
  echo "$run $switches"
}
read -r run0 sw0 < <(sample)
t0=$(date +%s%N)
sleep "$seconds"
read -r run1 sw1 < <(sample)
t1=$(date +%s%N)
peak_kib=$(awk '/^VmHWM/ {print $2}' /proc/"$pid"/status)

main_window=$(xdotool search --name "^${main_title}\$" | head -1 || true)
if [ -n "$main_window" ]; then
  xdotool windowfocus --sync "$main_window" key alt+F4 || true
fi
code=0
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then kill "$pid"; code="killed"; fi

awk -v run=$((run1 - run0)) -v sw=$((sw1 - sw0)) -v wall=$((t1 - t0)) \
    -v peak="$peak_kib" -v start="$startup_ms" -v code="$code" 'BEGIN {
  printf "start to first window mapped: %.1f ms\n", start
  printf "CPU while running:            %.3f %% of one core\n", 100 * run / wall
  printf "wake-ups:                     %.1f per second\n", sw / (wall / 1e9)
  printf "peak resident memory:         %.1f MiB\n", peak / 1024
  if (code == "killed") print "the program did not exit after Alt+F4"
}'
