#!/bin/bash
# closed_output.sh GAME DATA_DIR: output to a pipe whose reader has gone (brakmoor ... |
# head -1) fails quietly; the run plays to its end, exits 0 and writes its report, and
# --report /dev/stdout or a FIFO writes the report into it without replacing anything (a
# FIFO nobody reads fails the run at once, never hangs it).
game="$1"; data="$2"
rm -rf "$data"; mkdir -p "$data"
"$game" --headless --autoplay --frames 900 --data-dir "$data/store" --report "$data/report.json" 2>&1 | head -1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || { echo "the game ended with status $status once its output was closed"; exit 1; }
grep -q '"frames": 900' "$data/report.json" || { echo "no report of the 900 frames"; exit 1; }
"$game" --headless --frames 30 --data-dir "$data/store" --report /dev/stdout 2>/dev/null | cat >"$data/piped.json"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || { echo "--report /dev/stdout ended with status $status"; exit 1; }
grep -q '"frames": 30' "$data/piped.json" || { echo "the report did not come through the pipe: $(cat "$data/piped.json")"; exit 1; }
[ -L /dev/stdout ] || [ -c /dev/stdout ] || { echo "/dev/stdout was replaced"; exit 1; }
mkfifo "$data/report.fifo"
cat "$data/report.fifo" >"$data/fifo.json" &
reader=$!
"$game" --headless --frames 30 --data-dir "$data/store" --report "$data/report.fifo" >/dev/null 2>&1 ||
  { kill "$reader"; echo "--report to a FIFO failed"; exit 1; }
wait "$reader"
[ -p "$data/report.fifo" ] || { echo "the FIFO was replaced by a file"; exit 1; }
grep -q '"frames": 30' "$data/fifo.json" || { echo "the report did not come through the FIFO"; exit 1; }
"$game" --headless --frames 3 --data-dir "$data/store" --report "$data/report.fifo" >"$data/noreader.txt" 2>&1
status=$?
[ "$status" -eq 1 ] && grep -q "nothing reads from it" "$data/noreader.txt" ||
  { echo "a FIFO without a reader: status $status, $(cat "$data/noreader.txt")"; exit 1; }
ls "$data"/report.json.partial-* 2>/dev/null && { echo "a partial report was left"; exit 1; }
echo "ok: a closed output ended nothing and the report went through /dev/stdout"
