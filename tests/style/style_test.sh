#!/usr/bin/env bash
# style_test.sh format|naming SOURCE_DIR BUILD_DIR
#   format  every C and C++ file git tracks is laid out as .clang-format says
#   naming  no local variable or parameter in a file the build compiles breaks .clang-tidy's
#           naming rule (project headers included)
# Prints the offending places and fails when there are any.
set -euo pipefail
mode="$1"
src="$2"
build="$3"
cd "$src"
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "no tracked C or C++ files under $src (not a git checkout?)"
  exit 1
fi
case "$mode" in
  format)
    clang-format --dry-run --Werror "${files[@]}"
    ;;
  naming)
    # The rule itself first: a fixture that breaks it must be reported.
    fixture="$(clang-tidy --quiet "$src/tests/style/fixtures/snake_local.cpp" -- 2>&1 || true)"
    if [ "$(grep -c 'readability-identifier-naming' <<<"$fixture")" -ne 2 ]; then
      echo "the naming check did not report the fixture's two names:"
      echo "$fixture"
      exit 1
    fi
    dirs='(app|bench|controls|core|examples|fuzz|graphics|platform|services|tests|tools)'
    report="$(run-clang-tidy -p "$build" -j "$(nproc)" -quiet -extra-arg=-Wno-unknown-warning-option \
      -header-filter="^$src/$dirs/" "^$src/$dirs/" 2>&1 || true)"
    # A file clang cannot parse is a file the check did not see: its errors fail the test too.
    problems="$(grep -E 'warning: .*\[readability-identifier-naming\]|error:' <<<"$report" | sort -u || true)"
    if [ -n "$problems" ]; then
      echo "$problems"
      exit 1
    fi
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
