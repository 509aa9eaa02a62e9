#!/usr/bin/env bash
# Runs a command on a virtual display of its own. Xvfb picks the free display number itself
# (-displayfd) and holds it from the start, so runs started side by side never land on the
# same display, as two `xvfb-run -a` can. -noreset: by default the server starts over each time
# its last client goes, and a client that connects in that moment (a window manager started
# beside a first short query) is turned away.
# Usage: private-display.sh WIDTHxHEIGHT COMMAND [ARGS...]
set -u
screen=$1
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
# Xvfb writes its number once it takes connections.
for _ in $(seq 1 600); do
  grep -q '[0-9]' "$dir/display" 2>/dev/null && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
number=$(tr -dc '0-9' <"$dir/display")
if [ -z "$number" ]; then
  echo "Xvfb did not start:"
  cat "$dir/xvfb.log"
  exit 1
fi
DISPLAY=:$number "$@"
status=$?
exit "$status"
