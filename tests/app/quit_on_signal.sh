#!/bin/sh
# quit_on_signal.sh SIGNAL GAME PREFS_TOOL DATA_DIR: the bot plays a run headless from a
# fresh store; a minute into the run (coins picked up and saved by then) the game gets
# SIGNAL, ends by itself with status 0 having saved on the way out, and leaves a store
# that passes its check and holds what the run saved.
signal="$1"; game="$2"; prefs="$3"; data="$4"
rm -rf "$data"; mkdir -p "$data"
"$game" --headless --autoplay --data-dir "$data" --report "$data/report.json" >"$data/out.txt" 2>&1 &
pid=$!
waited=0
# The game's minute lines go to its log, not the terminal.
until grep -q "memory at minute 1" "$data/brakmoor.log" 2>/dev/null; do
  sleep 0.2; waited=$((waited + 1))
  if [ "$waited" -gt 600 ]; then kill -KILL "$pid"; echo "the run never reached its first minute"; cat "$data/out.txt"; exit 1; fi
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
# Coins picked up in the run were saved as they came: more than the first 200.
credit=$("$prefs" --data-dir "$data" get com.brakmoor.game.PlayerCredit) || { echo "no balance saved"; exit 1; }
if [ "$credit" -le 200 ]; then echo "the balance saved is $credit, no coins of the run"; exit 1; fi
echo "ok: SIG$signal a minute into the run ended it with status 0, a sound store and $credit coins"
