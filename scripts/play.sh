#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it: in a window where there is a display,
# otherwise the headless demo. Extra arguments go to the game (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target game_exe
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/game "$@"
fi
echo "play: no display found, playing the first restaurant visit headless (--log - for the raw log)"
exec build/bin/game --headless --scene SampleScene --script content/scripts/restaurant/visit.txt --story-log "$@"
