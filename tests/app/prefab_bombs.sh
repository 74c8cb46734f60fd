#!/bin/bash
# prefab_bombs.sh GAME DATA DIR: hostile prefab trees made in DIR, checked by --check-data and
# loaded by the game under a memory limit and a timeout. Eight levels of ten copies are
# refused at the level that passes 100,000 objects, naming the chain of prefabs that got
# there; a chain of 2,000 nested prefabs loads, costing each object once.
game="$1"; data="$2"; dir="$3"
rm -rf "$dir"; mkdir -p "$dir"
limit_mb=1024
# ASan reserves far more address space than it uses, so an ASan build gets its own RSS
# limit instead of ulimit -v.
if ldd "$game" | grep -q libasan; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=$limit_mb"
  # ASan's stack frames are several times a release build's: room for 2,000 levels.
  run() { (ulimit -s 262144; timeout 120 "$@"); }
else
  run() { (ulimit -v $((limit_mb * 1024)); timeout 120 "$@"); }
fi
fail() { echo "$1"; exit 1; }

bomb="$dir/bomb"
mkdir -p "$bomb/scenes" "$bomb/prefabs/bomb"
echo '{"scenes": ["startup"]}' >"$bomb/scenes/index.json"
echo '{"objects": [{"name": "Bomb", "prefab": "bomb/l8"}]}' >"$bomb/scenes/startup.json"
echo '{"name": "leaf"}' >"$bomb/prefabs/bomb/l0.json"
for level in 1 2 3 4 5 6 7 8; do
  {
    echo '{"name": "level", "children": ['
    for copy in 1 2 3 4 5 6 7 8 9; do echo "  {\"prefab\": \"bomb/l$((level - 1))\"},"; done
    echo "  {\"prefab\": \"bomb/l$((level - 1))\"}]}"
  } >"$bomb/prefabs/bomb/l$level.json"
done
run "$game" --check-data "$bomb" >"$dir/bomb-check.txt" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "--check-data of the bomb: status $status (124: timed out): $(tail -3 "$dir/bomb-check.txt")"
grep -q "^prefabs/bomb/l5.json:[0-9]*: expands to more than 100000 objects through the prefabs .*bomb/l5 -> bomb/l4$" \
  "$dir/bomb-check.txt" || fail "the check did not name the chain: $(head -5 "$dir/bomb-check.txt")"
# The game's own data with the bomb placed in its start-up scene.
cp -r "$data" "$dir/game-bomb"
cp -r "$bomb/prefabs/bomb" "$dir/game-bomb/prefabs/"
sed -i '0,/"objects": \[/s//"objects": [ {"name": "Bomb", "prefab": "bomb\/l8"},/' "$dir/game-bomb/scenes/startup.json"
run "$game" --headless --frames 1 --assets "$dir/game-bomb" --data-dir "$dir/bomb-data" >"$dir/bomb-game.txt" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "the game on the bomb: status $status (124: timed out): $(tail -3 "$dir/bomb-game.txt")"
grep -q "expands to more than 100000 objects through the prefabs bomb/l8 -> bomb/l7 -> bomb/l6 -> bomb/l5 -> bomb/l4" \
  "$dir/bomb-game.txt" || fail "the game did not name the chain: $(head -5 "$dir/bomb-game.txt")"

chain="$dir/chain"
mkdir -p "$chain/scenes" "$chain/prefabs/chain"
echo '{"scenes": ["startup"]}' >"$chain/scenes/index.json"
echo '{"objects": [{"name": "Chain", "prefab": "chain/c1999"}]}' >"$chain/scenes/startup.json"
echo '{"name": "c0"}' >"$chain/prefabs/chain/c0.json"
for (( link = 1; link < 2000; ++link )); do
  echo "{\"name\": \"c$link\", \"children\": [{\"prefab\": \"chain/c$((link - 1))\"}]}" >"$chain/prefabs/chain/c$link.json"
done
run "$game" --check-data "$chain" >"$dir/chain-check.txt" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "--check-data of the chain: status $status: $(tail -3 "$dir/chain-check.txt")"
cp -r "$data" "$dir/game-chain"
cp -r "$chain/prefabs/chain" "$dir/game-chain/prefabs/"
sed -i '0,/"objects": \[/s//"objects": [ {"name": "Chain", "prefab": "chain\/c1999"},/' "$dir/game-chain/scenes/startup.json"
run "$game" --headless --frames 1 --assets "$dir/game-chain" --data-dir "$dir/chain-data" --report "$dir/chain.json" \
  >"$dir/chain-game.txt" 2>&1 || fail "the game on the chain: $(tail -3 "$dir/chain-game.txt")"
heap=$(grep -o '"peak_heap_mb": [0-9.]*' "$dir/chain.json" | grep -o '[0-9.]*$')
echo "a chain of 2,000 prefabs: peak heap $heap MB"
awk -v heap="$heap" 'BEGIN { exit !(heap < 64) }' || fail "the chain's game peaked at $heap MB of heap"
echo "ok: the bomb was refused with its chain; a chain of 2,000 prefabs passed the check under $limit_mb MB"
