#!/usr/bin/env bash
# Measures what a running program costs under Xvfb: the time from process start to
# its first window (the message box) being mapped, then, after the box is dismissed,
# CPU time per second of run, wake-ups per second, preemptions per second and peak
# resident memory, over a fixed interval. Runs the program several times and reports
# the median of each figure, with the range beside it.
#
# A wake-up is a thread of the program going to sleep and being woken again: its
# voluntary context switches. A preemption (an involuntary switch) is the scheduler
# putting another runnable thread, often the X server the program just wrote to, on
# the CPU while the program's thread was running: it wakes nothing, but it is counted
# and shown beside the wake-ups, and the two together are every context switch.
#
#   bench/program_cost.sh [--runs N] [--seconds S] [--threads] [--no-window]
#                         [--first-title T] [--main-title T] PROGRAM [ARGS...]
#
# --runs N      runs of the program (default 5); the figures are their medians
# --seconds S   length of the measured interval of each run (default 10)
# --threads     also print each run's figures per thread
# --no-window   for a program without windows (bench/tools/floor_two_threads.c): no
#               start-up figure, and the program is ended with SIGTERM
#
# Defaults fit veldraw: the first window is the box "veldraw", dismissed with Return;
# the main window "Velnorix Draw Test 1.7" is closed with Alt+F4 at the end. Uses the
# display in DISPLAY, or starts an Xvfb of its own (1024x768x24) for all the runs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
runs=5
seconds=10
per_thread=0
no_window=0
first_title="veldraw"
main_title="Velnorix Draw Test 1.7"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --threads) per_thread=1; shift ;;
    --no-window) no_window=1; shift ;;
    --first-title) first_title="$2"; shift 2 ;;
    --main-title) main_title="$2"; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--runs N] [--seconds S] [--threads] PROGRAM [ARGS...]" >&2; exit 2; }

tool_dir="${TMPDIR:-/tmp}/veldraw-bench-tools"
mkdir -p "$tool_dir"
if [ ! -x "$tool_dir/launch_mapped" ] || [ "$here/tools/launch_mapped.c" -nt "$tool_dir/launch_mapped" ]; then
  cc -O2 -o "$tool_dir/launch_mapped" "$here/tools/launch_mapped.c" -lX11
fi

xvfb_pid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 130 160); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi

# Warm the page cache so the start-up figure is that of a warm machine.
cat "$1" >/dev/null 2>&1 || true

# One line per thread: tid, name, run time in ns (schedstat), context switches.
thread_sample() {
  local t ns v nv
  for t in /proc/"$pid"/task/*; do
    read -r ns _ _ < "$t/schedstat" 2>/dev/null || continue
    v=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null) || continue
    nv=$(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null) || continue
    echo "${t##*/} $(tr ' ' _ < "$t/comm") $ns $v $nv"
  done
}

# Runs the program once; prints "startup_ms cpu_percent wakeups_per_s peak_mib
# preemptions_per_s".
measure_once() {
  local launched startup_ms box_window before after t0 t1 wall peak_kib main_window
  if [ "$no_window" = 1 ]; then
    "$@" >/dev/null &
    pid=$!
    startup_ms=0
  else
    mapfile -t launched < <("$tool_dir/launch_mapped" "$first_title" 10 "$@")
    startup_ms="${launched[0]}"
    box_window="${launched[1]}"
    pid="${launched[2]}"
    if [ "$startup_ms" = "-1" ]; then
      echo "no window '$first_title' appeared" >&2
      return 1
    fi
    if [ -n "$first_title" ] && [ "$first_title" != "$main_title" ]; then
      xdotool windowfocus --sync "$box_window" key Return
    fi
  fi
  sleep 1

  before=$(thread_sample)
  t0=$(date +%s%N)
  sleep "$seconds"
  after=$(thread_sample)
  t1=$(date +%s%N)
  wall=$((t1 - t0))
  peak_kib=$(awk '/^VmHWM/ {print $2}' /proc/"$pid"/status)

  if [ "$no_window" = 1 ]; then
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  else
    main_window=$(xdotool search --name "^${main_title}\$" | head -1 || true)
    [ -n "$main_window" ] && { xdotool windowfocus --sync "$main_window" key alt+F4 || true; }
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid"
      echo "the program did not exit after Alt+F4" >&2
    fi
  fi
  pid=""

  # Threads are matched by id; one that ended during the interval counts from zero.
  awk -v wall="$wall" -v peak="$peak_kib" -v start="$startup_ms" -v verbose="$per_thread" '
    FNR == NR { run0[$1] = $3; vol0[$1] = $4; inv0[$1] = $5; next }
    {
      run = $3 - run0[$1]; vol = $4 - vol0[$1]; inv = $5 - inv0[$1]
      total_run += run; total_vol += vol; total_inv += inv
      if (verbose) printf "  thread %s (%s): %.3f %% CPU, %.1f voluntary + %.1f involuntary switches/s\n",
                          $1, $2, 100 * run / wall, vol / (wall / 1e9), inv / (wall / 1e9) > "/dev/stderr"
    }
    END {
      printf "%.1f %.4f %.2f %.2f %.2f\n", start, 100 * total_run / wall, total_vol / (wall / 1e9), peak / 1024,
             total_inv / (wall / 1e9)
    }
  ' <(echo "$before") <(echo "$after")
}

results="$(mktemp)"
trap 'cleanup; rm -f "$results"' EXIT
for i in $(seq "$runs"); do
  measure_once "$@" >> "$results"
  [ "$per_thread" = 1 ] && echo "run $i: $(tail -1 "$results") (start ms, CPU %, wake-ups/s, peak MiB, preemptions/s)" >&2
done

awk -v runs="$runs" -v seconds="$seconds" -v no_window="$no_window" '
  function median(col,   n, i, j, v, t) {
    n = 0
    for (i = 1; i <= NR; i++) v[++n] = val[i, col]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    lo[col] = v[1]; hi[col] = v[n]
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  { for (c = 1; c <= 5; c++) val[NR, c] = $c }
  END {
    printf "median of %d runs, %s s each (range in brackets)\n", runs, seconds
    m = median(1)
    if (no_window) print "start to first window mapped: n/a"
    else printf "start to first window mapped: %.1f ms [%.1f .. %.1f]\n", m, lo[1], hi[1]
    m = median(2); printf "CPU while running:            %.3f %% of one core [%.3f .. %.3f]\n", m, lo[2], hi[2]
    m = median(3); printf "wake-ups:                     %.1f per second [%.1f .. %.1f]\n", m, lo[3], hi[3]
    m = median(5); printf "preemptions:                  %.1f per second [%.1f .. %.1f]\n", m, lo[5], hi[5]
    m = median(4); printf "peak resident memory:         %.1f MiB [%.1f .. %.1f]\n", m, lo[4], hi[4]
  }' "$results"
