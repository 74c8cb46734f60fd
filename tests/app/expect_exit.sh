#!/bin/sh
# expect_exit.sh CODE PATTERN COMMAND...: the command exits with CODE and prints one
# line on stderr that matches PATTERN (grep -E). An argument @empty@ is passed as "",
# which CMake cannot pass itself.
code="$1"; pattern="$2"; shift 2
for argument in "$@"; do
  shift
  if [ "$argument" = "@empty@" ]; then set -- "$@" ""; else set -- "$@" "$argument"; fi
done
errors="$(mktemp)"
"$@" >/dev/null 2>"$errors"
got=$?
lines=$(wc -l <"$errors")
message="$(cat "$errors")"
rm -f "$errors"
if [ "$got" -ne "$code" ]; then echo "exit $got, wanted $code: $message"; exit 1; fi
if [ "$lines" -ne 1 ]; then echo "wanted one line on stderr, got $lines: $message"; exit 1; fi
if ! printf '%s\n' "$message" | grep -Eq -- "$pattern"; then echo "'$message' does not match '$pattern'"; exit 1; fi
echo "ok: $message"
