#!/bin/sh
# quiet_start.sh GAME DATA_DIR: a start through the preloader to the menu prints nothing on
# the terminal; brakmoor.log holds the start's lines, and with no promotion service set it
# says once that no request is made and has no failed connection.
game="$1"; data="$2"
rm -rf "$data"
terminal="$(mktemp)"
"$game" --offscreen --frames 110 --data-dir "$data" >"$terminal" 2>&1
code=$?
printed="$(cat "$terminal")"
rm -f "$terminal"
if [ "$code" -ne 0 ]; then echo "exit $code: $printed"; exit 1; fi
if [ -n "$printed" ]; then echo "the terminal was not quiet:"; echo "$printed"; exit 1; fi
log="$data/brakmoor.log"
for line in "display: " "start-up: first frame on screen" "first time saving" "OnSceneLoaded: world_1"; do
  if ! grep -q -- "$line" "$log"; then echo "brakmoor.log has no \"$line\""; cat "$log"; exit 1; fi
done
if [ "$(grep -c 'CrossPromo : no promotion service is set' "$log")" -ne 1 ]; then
  echo "brakmoor.log should say once that no promotion is asked for"; cat "$log"; exit 1
fi
if grep -q 'could not connect' "$log"; then echo "a promotion request was made"; cat "$log"; exit 1; fi
echo "ok: a quiet terminal, $(wc -l <"$log") lines in brakmoor.log"
