#!/usr/bin/env bash
# The widget walk's share of a steady idle frame in every story scene, as instruction counts
# (stable on a busy machine, where a clock around a microsecond is not): callgrind counts the
# frames of bench_scene_frames' WidgetWalk benchmark, and within them the walk with the draw
# list built from it (the widget service's end of frame, and UiSystem::walk wherever else it is
# called), and the widget service as a whole (its start-of-frame pointer and focus work too). Target: the walk under a
# tenth of the frame in every story scene.
#   bench/widget_share.sh [BUILD_DIR] [SCENE...]   (a Release build; default build/, every story
#                                                   scene of content/story.json)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
bin=$dir/bin/bench_scene_frames
command -v valgrind >/dev/null || { echo "widget_share: valgrind is missing (scripts/setup.sh)" >&2; exit 1; }
[ -x "$bin" ] || { echo "widget_share: $bin is missing (build the benchmarks)" >&2; exit 1; }
scenes=("$@")
if [ ${#scenes[@]} -eq 0 ]; then
  # The story's scene list, one quoted name a line, comments left out.
  mapfile -t scenes < <(sed -n '/"story"/,/]/p' content/story.json | grep -o '"[^"]*"' |
                        tr -d '"' | grep -v '^story$')
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-26s %10s %9s %8s %7s %6s\n' scene frame_instr walk_instr walk ui anew
for scene in "${scenes[@]}"; do
  file=$out/cg.out
  # A scene name is matched whole (some end in " 1").
  filter="^WidgetWalk/$(printf '%s' "$scene" | sed 's/[][\.*^$()+?{}|]/\\&/g')/"
  valgrind --tool=callgrind --callgrind-out-file="$file" --collect-atstart=no \
    --toggle-collect='*steadyFrame*' "$bin" --benchmark_filter="$filter" \
    --benchmark_format=csv >"$out/run.csv" 2>"$out/run.log" ||
    { echo "widget_share: $scene failed:" >&2; tail -5 "$out/run.log" >&2; exit 1; }
  callgrind_annotate --inclusive=yes --threshold=100 "$file" >"$out/annotate.txt" 2>/dev/null
  # Inclusive count of one function (0 when it never ran).
  count() {
    awk -v f="$1" 'index($0, f) { gsub(",", "", $1); print $1; found = 1; exit }
                   END { if (!found) print 0 }' "$out/annotate.txt"
  }
  # A scene that moved on by itself loaded the next one in a counted frame: not a steady frame.
  total=$(($(count 'steadyFrame(') - $(count 'pf::Engine::loadSceneNow(')))
  # The walk: the end of frame (the draw list and its walk; the compiler may fold the one into
  # the other), and walks made elsewhere in the frame (a press, a hit test): walk()'s callers
  # other than those two, in the caller tree.
  callgrind_annotate --tree=caller --threshold=100 "$file" >"$out/callers.txt" 2>/dev/null
  others=$(awk '/^ *$/ { sum = 0; next }
                /< / && !/buildDrawList|UiSystem::endOfFrame/ { c = $1; gsub(",", "", c); sum += c; next }
                /< / { next }
                /\* .*pf::UiSystem::walk\(\)/ { total += sum; sum = 0; next }
                { sum = 0 }
                END { print total + 0 }' "$out/callers.txt")
  walk=$(($(count 'pf::UiSystem::endOfFrame()') + others))
  ui=$(($(count 'pf::UiSystem::earlyUpdate()') + $(count 'pf::UiSystem::endOfFrame()')))
  # Walks made anew per frame (0: no widget changed), from the benchmark's own counter.
  anew=$(awk -F, '/^name,/ { for (i = 1; i <= NF; ++i) if ($i == "\"walks_anew_per_frame\"") c = i }
                  /^"WidgetWalk/ && c { print $c; exit }' "$out/run.csv")
  [ "$total" -gt 0 ] || { echo "widget_share: no frames counted in $scene" >&2; exit 1; }
  awk -v s="$scene" -v t="$total" -v w="$walk" -v u="$ui" -v a="${anew:-?}" 'BEGIN {
    printf "%-26s %10d %9d %7.1f%% %6.1f%% %6s\n", s, t / 600, w / 600, 100 * w / t, 100 * u / t, a }'
done
