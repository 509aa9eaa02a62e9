#!/usr/bin/env bash
# Builds the game for the browser into build-web/ and serves it on this machine.
#   scripts/web.sh              build, then serve on 127.0.0.1 (the address is printed)
#   scripts/web.sh --no-serve   only build
#   scripts/web.sh --port N     serve on port N (8765)
# The libraries are compiled from Debian's source packages into build-web/deps/ once; a
# second build only rebuilds the game. Debian's emscripten works offline with its own frozen
# library cache; its downloading "ports" are never used.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=8765
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "usage: scripts/web.sh [--no-serve] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
bash scripts/setup.sh --web

out=$PWD/build-web
jobs=$(nproc)
# The compiler runs node: this node's built-in fetch cannot read the local wasm file, and the
# linker's minifier takes its modules from Debian's node folder.
export NODE_OPTIONS=--no-experimental-fetch
export NODE_PATH=/usr/share/nodejs
bash scripts/web-deps.sh "$out/deps"

# The game, by the "web" preset (CMakePresets.json): Debian's emscripten toolchain, the prefix
# above and nothing else looked in, so a host header or library never leaks into the browser
# build (pkg-config included). A compiler launcher comes from CMAKE_CXX_COMPILER_LAUNCHER.
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "web: the page is in $out/game/web/ (index.html)"
[ $serve -eq 1 ] || exit 0
exec node scripts/web-serve.mjs "$out/game/web" "$port"
