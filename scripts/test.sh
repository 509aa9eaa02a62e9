#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test through CTest.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/test.sh --web        the browser build (scripts/web.sh) and its tests: the node build
#                                plays the story roads against the native game's logs, Chromium
#                                plays the page
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
if [ "${1:-}" = "--web" ]; then
  # The native game is the reference the browser's runs are held to.
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build -j "$jobs" --target game_exe
  bash scripts/web.sh --no-serve
  cd tests/web
  exec node --test story.test.mjs page.test.mjs
fi

dir=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags=(-DPF_SANITIZE=ON -DPF_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
