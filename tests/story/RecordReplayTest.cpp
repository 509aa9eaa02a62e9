// A player's session recorded in a real window (a virtual display, with keys and the mouse
// worked by xdotool as hands would) replays headless to the same story: the same lines at the
// same frames, and the recording's own check of where it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/Playthrough.h"
#include "tests/support/Shell.h"

namespace fs = std::filesystem;

namespace {

// The story's lines of a log, with their frames; the window's own lines (its sound device,
// its GL driver) left out, as a headless run has neither.
std::vector<std::string> storyOf(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '[') continue;
        if (line.find("] warning: no sound") != std::string::npos) continue;
        if (line.find("] renderer: ") != std::string::npos) continue;
        out.push_back(line);
    }
    return out;
}

// The hands: walk in until the game says the player is inside, turn by dragging on the right
// half, step right, press E; then close the window.
const char* kHands = R"(#!/usr/bin/env bash
set -u
game=$1; out=$2
# In a sanitizer build the system's GL driver and D-Bus leave blocks at exit that are not
# ours; the headless replay below is still leak-checked.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
XDG_CONFIG_HOME=$out/config XDG_STATE_HOME=$out/state "$game" --scene SampleScene \
  --width 320 --height 240 --record "$out/session.txt" --log - >"$out/window.log" 2>"$out/said" &
pid=$!
wid=$(timeout 60 xdotool search --sync --pid "$pid" | head -1)
[ -n "$wid" ] || { echo "no window"; kill "$pid"; exit 1; }
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool keydown w
for i in $(seq 1 600); do grep -q "PlayerInside" "$out/window.log" && break; sleep 0.05; done
xdotool keyup w
xdotool mousemove --window "$wid" 250 120 mousedown 1
for i in $(seq 1 10); do xdotool mousemove --window "$wid" $((250 + i * 3)) 120; sleep 0.03; done
xdotool mouseup 1
xdotool keydown d; sleep 0.4; xdotool keyup d
xdotool key e; sleep 0.5
kill -TERM "$pid"
wait "$pid"
)";

}  // namespace

TEST(RecordReplay, AWindowSessionReplaysHeadlessToTheSameStory) {
    ASSERT_EQ(pf::testing::RunShell("command -v xdotool Xvfb >/dev/null").exit, 0)
        << "the window session needs xdotool and Xvfb (scripts/setup.sh installs them)";
    const fs::path out = fs::temp_directory_path() / ("record_" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    std::ofstream(out / "hands.sh") << kHands;

    const std::string game = PF_BINARY_DIR "/bin/game";
    pf::testing::ShellOutcome window = pf::testing::RunShell(
        "timeout 240 bash " PF_SOURCE_DIR "/tests/support/private-display.sh 640x480 bash " +
        (out / "hands.sh").string() + " " + game + " " + out.string() + " 2>&1");
    ASSERT_EQ(window.exit, 0) << window.said << pf::testing::ReadFile(out / "said");
    const std::string session = pf::testing::ReadFile(out / "session.txt");
    for (const char* hand :
         {"key down W", "key up W", "pointer down 0", "key down D", "key down E"})
        EXPECT_NE(session.find(hand), std::string::npos) << hand << " not recorded:\n" << session;
    EXPECT_NE(session.find("expect scene \"SampleScene\""), std::string::npos) << session;

    const std::vector<std::string> played = storyOf(pf::testing::ReadFile(out / "window.log"));
    ASSERT_FALSE(played.empty());
    EXPECT_NE(std::find_if(played.begin(), played.end(),
                           [](const std::string& l) {
                               return l.find("] PlayerInside") != std::string::npos;
                           }),
              played.end());

    Playthrough replay = Playthrough::play(
        "--scene SampleScene --width 320 --height 240 --script " + (out / "session.txt").string());
    ASSERT_EQ(replay.exitCode, 0) << replay.said;
    EXPECT_EQ(storyOf(replay.everything), played);
    fs::remove_all(out);
}
