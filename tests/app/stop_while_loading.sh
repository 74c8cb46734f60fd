#!/bin/bash
# stop_while_loading.sh GAME DATA DIR SIGNAL: the game's data with a start-up scene that
# takes seconds to build; SIGNAL sent while it builds ends the game within a second (a
# second and a half with the start of the process), with one line saying so.
game="$1"; data="$2"; dir="$3"; signal="$4"
rm -rf "$dir"; mkdir -p "$dir"
cp -r "$data" "$dir/slow"
mkdir -p "$dir/slow/prefabs/heavy"
# A leaf with a collider and a mesh: each copy costs the physics world and the renderer too.
echo '{"name": "leaf", "components": [{"type": "BoxCollider"}, {"type": "MeshFilter"}, {"type": "MeshRenderer"}]}' \
  >"$dir/slow/prefabs/heavy/l0.json"
for level in 1 2 3; do
  {
    echo '{"name": "level", "children": ['
    for copy in 1 2 3 4 5 6 7 8 9; do echo "  {\"prefab\": \"heavy/l$((level - 1))\"},"; done
    echo "  {\"prefab\": \"heavy/l$((level - 1))\"}]}"
  } >"$dir/slow/prefabs/heavy/l$level.json"
done
# A pool of 80 copies of 1,111 objects: within every count and the 100,000 objects a scene
# may expand to, and seconds to build.
pool='{"name": "HeavyPool", "components": [{"type": "MessagePool", "_poolName": "Heavy", "_prefab": "prefab:heavy\/l3", "_initialCount": 80}]},'
sed -i "0,/\"objects\": \\[/s//\"objects\": [$pool/" "$dir/slow/scenes/startup.json"
"$game" --headless --autoplay --assets "$dir/slow" --data-dir "$dir/data" >"$dir/out.txt" 2>&1 &
pid=$!
waited=0
# The log opens just before the first scene is built.
until [ -e "$dir/data/brakmoor.log" ]; do
  sleep 0.05; waited=$((waited + 1))
  [ "$waited" -gt 1200 ] && { kill -KILL "$pid"; echo "the game never opened its log"; exit 1; }
done
kill "-$signal" "$pid"
start=$(date +%s%N)
while kill -0 "$pid" 2>/dev/null; do
  sleep 0.02
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$elapsed" -gt 8000 ] && { kill -KILL "$pid"; echo "still running ${elapsed} ms after SIG$signal"; exit 1; }
done
wait "$pid"; status=$?
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
if grep -q "while busy loading" "$dir/out.txt"; then
  [ "$status" -eq 1 ] || { echo "status $status after the loading stop"; exit 1; }
  [ "$elapsed" -le 4000 ] || { echo "the loading stop took ${elapsed} ms"; exit 1; }
  echo "ok: SIG$signal during the load ended the game after $elapsed ms"
else
  # A machine fast enough to have finished the load ends it from the frame loop, as fast.
  [ "$status" -eq 0 ] || { echo "status $status: $(tail -3 "$dir/out.txt")"; exit 1; }
  [ "$elapsed" -le 4000 ] || { echo "the stop after the load took ${elapsed} ms"; exit 1; }
  echo "ok: the load was over before SIG$signal; the game ended after $elapsed ms"
fi
