#!/usr/bin/env bash
# Runs a command on an X server of its own, so that what the command changes on the
# server (its resource database, say) reaches no other test.
#
#   with_xvfb.sh [--size WxH] [--xrdb "resource lines"] -- command...
#
# Xvfb picks a free display number. Exits 77 (skipped) without Xvfb.
set -uo pipefail

size=1024x768
resources=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --size) size="$2"; shift 2 ;;
    --xrdb) resources="$2"; shift 2 ;;
    *) echo "with_xvfb.sh: unknown option $1"; exit 2 ;;
  esac
done
shift
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
# -noreset: the resources stay when xrdb, the last client then, disconnects.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
if [ -n "$resources" ]; then
  command -v xrdb >/dev/null || { echo "skipped: xrdb is not installed"; exit 77; }
  printf '%s\n' "$resources" | xrdb -merge - || { echo "FAIL: xrdb could not load the resources"; exit 1; }
fi
"$@"
