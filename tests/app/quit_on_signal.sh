#!/bin/sh
# quit_on_signal.sh SIGNAL GAME PREFS_TOOL DATA_DIR: the game runs headless until its world
# is in place, gets SIGNAL, ends by itself with status 0 having saved on the way out, and
# leaves a store that passes its check.
signal="$1"; game="$2"; prefs="$3"; data="$4"
rm -rf "$data"; mkdir -p "$data"
"$game" --headless --data-dir "$data" >"$data/out.txt" 2>&1 &
pid=$!
waited=0
until grep -q "OnSceneLoaded: " "$data/out.txt" 2>/dev/null; do
  sleep 0.2; waited=$((waited + 1))
  if [ "$waited" -gt 300 ]; then kill -KILL "$pid"; echo "the world never loaded"; cat "$data/out.txt"; exit 1; fi
done
kill "-$signal" "$pid"
waited=0
while kill -0 "$pid" 2>/dev/null; do
  sleep 0.1; waited=$((waited + 1))
  if [ "$waited" -gt 100 ]; then kill -KILL "$pid"; echo "still running 10 s after SIG$signal"; exit 1; fi
done
wait "$pid"; status=$?
if [ "$status" -ne 0 ]; then echo "exit $status after SIG$signal"; cat "$data/out.txt"; exit 1; fi
"$prefs" --data-dir "$data" check || exit 1
# The quit writes the time it left at; only a save on the way out has it.
"$prefs" --data-dir "$data" get com.brakmoor.game.PauseTime || { echo "no pause time saved"; exit 1; }
echo "ok: SIG$signal ended the run with status 0 and a sound store"
