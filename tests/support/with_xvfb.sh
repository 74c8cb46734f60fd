#!/bin/sh
# Runs a command on a virtual X server of its own:  with_xvfb.sh WxHxD command [args...]
# Xvfb picks a free display itself (-displayfd) and holds it, so runs started together
# never share a server; xvfb-run -a guesses a number from lock files, and two runs that
# guess alike can end up talking to one server, or to one that goes away under them.
# -noreset: a server resets when its last client leaves and drops connections until it
# is done, which a test that closes its window and opens the next at once runs into.
set -eu
screen="$1"
shift
dir=$(mktemp -d)
server=""
cleanup() {
    set +e
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
# The number is written once the server takes connections.
tries=0
while [ ! -s "$dir/display" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 400 ]; then
        echo "with_xvfb: Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
done
unset XAUTHORITY
status=0
DISPLAY=":$(cat "$dir/display")" "$@" || status=$?
exit "$status"
