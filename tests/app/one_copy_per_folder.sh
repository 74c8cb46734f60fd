#!/bin/sh
# one_copy_per_folder.sh GAME PREFS_TOOL DATA_DIR: while one copy of the game plays on a
# data folder, a second one started on it says the folder is in use in one line and exits
# 1 without touching it; brakmoor-prefs refuses to write there but still reads; once the
# first copy is killed, the folder is free again.
game="$1"; prefs="$2"; data="$3"
rm -rf "$data"; mkdir -p "$data"
"$game" --headless --autoplay --data-dir "$data" >"$data/first.txt" 2>&1 &
pid=$!
waited=0
until [ -s "$data/prefs.db" ] && grep -q "first time saving" "$data/brakmoor.log" 2>/dev/null; do
  sleep 0.1; waited=$((waited + 1))
  if [ "$waited" -gt 600 ]; then kill -KILL "$pid"; echo "the first copy never saved"; cat "$data/first.txt"; exit 1; fi
done
fail() { kill -KILL "$pid" 2>/dev/null; echo "$1"; exit 1; }
"$game" --headless --frames 30 --data-dir "$data" >"$data/second.txt" 2>&1; status=$?
[ "$status" -eq 1 ] || fail "the second copy exited with $status: $(cat "$data/second.txt")"
[ "$(wc -l <"$data/second.txt")" -eq 1 ] || fail "the second copy said more than one line: $(cat "$data/second.txt")"
grep -q "^brakmoor: $data is in use by another copy of the game$" "$data/second.txt" ||
  fail "the second copy said: $(cat "$data/second.txt")"
"$prefs" --data-dir "$data" set com.brakmoor.game.PlayerCredit 999999 --text 2>"$data/set.txt" &&
  fail "brakmoor-prefs set wrote while the game ran"
grep -q "in use by another copy of the game; close it first" "$data/set.txt" || fail "set said: $(cat "$data/set.txt")"
"$prefs" --data-dir "$data" delete com.brakmoor.game.PlayerCredit 2>/dev/null && fail "brakmoor-prefs delete wrote"
"$prefs" --data-dir "$data" get com.brakmoor.game.appVersion >/dev/null || fail "brakmoor-prefs get refused to read"
"$prefs" --data-dir "$data" check >/dev/null || fail "brakmoor-prefs check refused to read"
kill -KILL "$pid"; wait "$pid" 2>/dev/null
"$prefs" --data-dir "$data" set test.key 1 --int || { echo "the killed copy left the folder locked"; exit 1; }
echo "ok: one copy per data folder; the lock went with the killed copy"
