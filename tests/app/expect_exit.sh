#!/bin/sh
# expect_exit.sh CODE PATTERN COMMAND...: the command exits with CODE and prints one
# line on stderr that matches PATTERN (grep -E).
# expect_exit.sh --output CODE PATTERN COMMAND...: the command exits with CODE, its
# output (stdout and stderr together) matches PATTERN (grep -E, across lines), and no
# line of it is a sanitizer's report.
# An argument @empty@ is passed as "", which CMake cannot pass itself.
whole=0
if [ "$1" = "--output" ]; then whole=1; shift; fi
code="$1"; pattern="$2"; shift 2
for argument in "$@"; do
  shift
  if [ "$argument" = "@empty@" ]; then set -- "$@" ""; else set -- "$@" "$argument"; fi
done
errors="$(mktemp)"
if [ "$whole" -eq 1 ]; then "$@" >"$errors" 2>&1; else "$@" >/dev/null 2>"$errors"; fi
got=$?
lines=$(wc -l <"$errors")
message="$(cat "$errors")"
rm -f "$errors"
if [ "$whole" -eq 1 ]; then
  if [ "$got" -ne "$code" ]; then printf 'exit %s, wanted %s:\n%s\n' "$got" "$code" "$message"; exit 1; fi
  if printf '%s\n' "$message" | grep -Eq 'runtime error|Sanitizer'; then
    printf 'a sanitizer line:\n%s\n' "$message"; exit 1
  fi
  if ! printf '%s\n' "$message" | grep -Ezq -- "$pattern"; then
    printf 'the output does not match %s:\n%s\n' "$pattern" "$message"; exit 1
  fi
  echo "ok: exit $got, output matches"
  exit 0
fi
if [ "$got" -ne "$code" ]; then echo "exit $got, wanted $code: $message"; exit 1; fi
if [ "$lines" -ne 1 ]; then echo "wanted one line on stderr, got $lines: $message"; exit 1; fi
if ! printf '%s\n' "$message" | grep -Eq -- "$pattern"; then echo "'$message' does not match '$pattern'"; exit 1; fi
echo "ok: $message"
