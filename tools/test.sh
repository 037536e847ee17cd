#!/usr/bin/env bash
# Builds everything and runs every test, then proves the same code under load, faults
# and bad input:
#
#   build  the normal build (build/) and all of ctest
#   asan   the whole suite under AddressSanitizer, UndefinedBehaviorSanitizer and
#          LeakSanitizer (build-asan/), all of ctest; the soak test runs a shorter
#          VELDRAW_SOAK_TICKS there (default 100000)
#   tsan   the thread tests under ThreadSanitizer (build-tsan/): ctest -L thread
#   fuzz   the libFuzzer targets (build-fuzz/), each for VELDRAW_FUZZ_SECONDS (default
#          60) on its seed corpus, then every saved regression input once
#
# VELDRAW_STAGES picks stages (default "build asan tsan fuzz"). Any sanitizer report,
# crash or failed test fails the run. The sanitizer and fuzz builds evaluate every
# check, the debugging ones (VELDRAW_DCHECK) too, and use clang: GCC 12's
# null check of thread_local variables reads flags that the linker's TLS relaxation
# replaces, and reports null stores that never happen. Window tests need an X server:
# one is started with Xvfb for the run unless DISPLAY already names one. The
# end-to-end cases that need a display of their own (dense screens, Wayland under
# weston nested in Xvfb, a lost X server) start their own Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
jobs="$(nproc)"
stages="${VELDRAW_STAGES:-build asan tsan fuzz}"
fuzz_seconds="${VELDRAW_FUZZ_SECONDS:-60}"

xvfb_pid=""
scratch=""
# Runs at exit; its status must not replace the run's.
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "$scratch" ]; then rm -rf "$scratch"; fi
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi

# Every report stops the program that made it; a stopped test fails.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

stage_start=0
begin() {
  stage_start=$SECONDS
  echo "== $1"
}
end() { echo "== $1: $((SECONDS - stage_start)) s"; }

wanted() { [[ " $stages " == *" $1 "* ]]; }

# configure DIR [cmake options...]
configure() {
  local dir="$1"
  shift
  cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

if wanted build; then
  begin build
  configure build
  cmake --build "$root/build" -j"$jobs"
  ctest --test-dir "$root/build" --output-on-failure -j"$jobs"
  end build
fi

sanitized=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELDRAW_BUILD_BENCH=OFF -DVELDRAW_ALL_CHECKS=ON)

if wanted asan; then
  begin asan
  configure build-asan "${sanitized[@]}" -DVELDRAW_SANITIZE=address
  cmake --build "$root/build-asan" -j"$jobs"
  VELDRAW_SOAK_TICKS="${VELDRAW_SOAK_TICKS:-100000}" \
    ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"
  end asan
fi

if wanted tsan; then
  begin tsan
  configure build-tsan "${sanitized[@]}" -DVELDRAW_SANITIZE=thread
  cmake --build "$root/build-tsan" -j"$jobs"
  ctest --test-dir "$root/build-tsan" --output-on-failure -j"$jobs" -L thread
  end tsan
fi

if wanted fuzz; then
  begin fuzz
  configure build-fuzz "${sanitized[@]}" -DVELDRAW_SANITIZE=address -DVELDRAW_FUZZ=ON -DVELDRAW_BUILD_TESTS=OFF
  targets=(bmp ico window_proc rc dialog)
  cmake --build "$root/build-fuzz" -j"$jobs" --target "${targets[@]/%/_fuzzer}"
  # New inputs of this run go to a scratch directory; an input that fails is kept in
  # build-fuzz/findings/<target>/, to become a regression input with its fix.
  scratch="$(mktemp -d)"
  findings="$root/build-fuzz/findings"
  # The targets run side by side; ASan's quarantine is what makes a long run's memory
  # grow, so it is kept small.
  pids=()
  for target in "${targets[@]}"; do
    mkdir -p "$scratch/$target" "$findings/$target"
    ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=16" \
      "$root/build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
      -artifact_prefix="$findings/$target/" "$scratch/$target" "$root/fuzz/corpus/$target" \
      >"$scratch/$target.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for i in "${!targets[@]}"; do
    target="${targets[$i]}"
    if wait "${pids[$i]}"; then
      echo "$target: $(grep -m1 '^Done' "$scratch/$target.log" || echo done)"
    else
      failed=1
      echo "$target: FAILED"
      tail -n 60 "$scratch/$target.log"
      ls "$findings/$target"
    fi
  done
  for target in "${targets[@]}"; do
    # Every target has saved inputs: a missing or empty folder is a fault of the tree.
    dir="$root/fuzz/regressions/$target"
    files=("$dir"/*)
    if [ ! -e "${files[0]}" ]; then
      failed=1
      echo "$target: no regression inputs in fuzz/regressions/$target/"
      continue
    fi
    if ! "$root/build-fuzz/fuzz/${target}_fuzzer" "${files[@]}" >"$scratch/$target.regressions.log" 2>&1; then
      failed=1
      echo "$target: a regression input FAILED"
      tail -n 60 "$scratch/$target.regressions.log"
    else
      echo "$target: ${#files[@]} regression inputs pass"
    fi
  done
  [ "$failed" -eq 0 ]
  end fuzz
fi
