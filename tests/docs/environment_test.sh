#!/usr/bin/env bash
# Every VELDRAW_* environment variable that the tree reads is listed in the README's
# "Environment variables" section. Read means: named in a string literal of a C or C++
# file (getenv, setenv, helpers that take the name), expanded in a shell script, or
# read through $ENV{} in a CMake file. Build folders (build*/) are not looked at.
#
#   environment_test.sh <source folder>
set -euo pipefail
src="${1:?usage: environment_test.sh <source folder>}"

files() {
  find "$src" \( -path "$src/build*" -o -path "$src/.git" \) -prune -o -type f \( "$@" \) -print0
}
read_names="$(
  {
    files -name '*.c' -o -name '*.cpp' -o -name '*.h' | xargs -0 -r grep -ohE '"VELDRAW_[A-Z0-9_]*[A-Z0-9]' | tr -d '"' || true
    files -name '*.sh' | xargs -0 -r grep -ohE '\$\{?VELDRAW_[A-Z0-9_]*[A-Z0-9]' | tr -d '${' || true
    files -name '*.cmake' -o -name 'CMakeLists.txt' | xargs -0 -r grep -ohE 'ENV\{VELDRAW_[A-Z0-9_]*[A-Z0-9]' |
      sed 's/^ENV{//' || true
  } | sort -u
)"
if [ -z "$read_names" ]; then
  echo "found no VELDRAW_* variable in $src: the search is broken" >&2
  exit 1
fi

section="$(awk '/^## Environment variables$/ {on = 1; next} /^## / {on = 0} on' "$src/README.md")"
if [ -z "$section" ]; then
  echo "README.md has no \"## Environment variables\" section" >&2
  exit 1
fi

missing=0
for name in $read_names; do
  if ! grep -qF "\`$name\`" <<<"$section"; then
    echo "README.md's Environment variables section does not list $name" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ] && echo "all listed: $(echo $read_names)"
exit "$missing"
