#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly on the shipped content,
# so a parser that crashes on odd input is caught in CI. Skipped when clang is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
if ! command -v clang++ >/dev/null; then
  echo "fuzz-smoke: clang++ not found, skipped"
  exit 0
fi
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DPF_FUZZ=ON -DPF_TESTS=OFF -DPF_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzzers
# Seed each target with the content files of its format and the bad files of tests/corpus.
bad=tests/corpus/files
seeds_for() {
  case "$1" in
    fuzz_scene) echo "content/scenes content/prefabs $bad/scenes" ;;
    fuzz_script) echo "content/scripts $bad/scripts" ;;
    fuzz_clip) echo "content/animations $bad/clips $bad/controllers" ;;
    fuzz_sound) echo "content/sounds $bad/sounds" ;;
    fuzz_prefs) echo "fuzz/seeds/prefs $bad/prefs" ;;
    fuzz_ads) echo "fuzz/seeds/ads $bad/adverts" ;;
  esac
}
for bin in build-fuzz/bin/fuzz_*; do
  [ -x "$bin" ] || continue
  t=$(basename "$bin")
  corpus=$(mktemp -d)
  for dir in $(seeds_for "$t"); do
    if [ -d "$dir" ]; then find "$dir" -type f -exec cp {} "$corpus/" \; ; fi
  done
  if [ "$t" = fuzz_prefs ]; then
    # A value 100,000 brackets deep: too big to keep in the tree, made here.
    { printf '{"A": 1, "deep": '; head -c 100000 /dev/zero | tr '\0' '['
      head -c 100000 /dev/zero | tr '\0' ']'; printf '}'; } > "$corpus/deep100k.json"
  fi
  echo "fuzz-smoke: $t for ${seconds}s"
  "$bin" -max_total_time="$seconds" -rss_limit_mb=4096 "$corpus" 2>&1 | tail -2
  rm -rf "$corpus"
done
