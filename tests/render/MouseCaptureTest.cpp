// A click into the game's window captures the mouse for looking, and Escape lets it go: on a
// bare X display with no window manager (the window has to take the focus itself there) and
// under a small one that manages the window and its focus, as a desktop does. The hands are
// xdotool's, in a private virtual display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/Shell.h"

namespace fs = std::filesystem;

namespace {

// Prints what it saw, one line a step; stops at the first step that does not come.
const char* kHands = R"sh(#!/usr/bin/env bash
set -u
game=$1; out=$2; wm=$3; size=$4
if [ -n "$wm" ]; then
  "$wm" >"$out/wm.log" 2>&1 &
  wm_pid=$!
  # The manager is there once it names itself on the screen's root.
  for i in $(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; then
    kill -0 "$wm_pid" 2>/dev/null && echo "no window manager (still starting)" ||
      echo "no window manager (it ended)"
    cat "$out/wm.log"
    exit 1
  fi
fi
# A player who has set the brightness already: the first start's card wants the pointer.
echo '{"Brightness": 1}' >"$out/prefs.json"
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
XDG_CONFIG_HOME=$out/config XDG_STATE_HOME=$out/state "$game" --scene SampleScene \
  --prefs "$out/prefs.json" \
  --width ${size%x*} --height ${size#*x} --log "$out/log" >/dev/null 2>"$out/said" &
pid=$!
seen() {
  for i in $(seq 1 600); do grep -qF "$1" "$out/log" 2>/dev/null && return 0; sleep 0.05; done
  echo "the log never said \"$1\""; kill "$pid"; exit 1
}
at_corner() {  # the pointer sent to the screen's top left corner: did it get there?
  xdotool mousemove 0 0
  sleep 0.2
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -eq 0 ] && [ "$Y" -eq 0 ]
}
wid=$(timeout 60 xdotool search --sync --pid "$pid" | head -1)
[ -n "$wid" ] || { echo "no window"; kill "$pid"; exit 1; }
seen "renderer: "
at_corner && echo "free pointer reaches the corner"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
seen "mouse captured for looking (Escape lets it go)"
echo "captured"
at_corner || echo "captured pointer held off the corner"
xdotool key Escape
seen "mouse let go"
echo "let go"
at_corner && echo "free pointer reaches the corner"
kill -TERM "$pid"
wait "$pid"
echo "game exit $?"
)sh";

// What the hands say under `manager` ("" for none), the game's window asked for at 320x180 on
// a screen of `screen` pixels.
std::string captureUnder(const std::string& manager, const std::string& screen) {
    const fs::path out = fs::temp_directory_path() / ("capture_" + std::to_string(::getpid()) +
                                                      "_" + std::to_string(manager.size()));
    fs::remove_all(out);
    fs::create_directories(out);
    std::ofstream(out / "hands.sh") << kHands;
    pf::testing::ShellOutcome o = pf::testing::RunShell(
        "timeout 120 bash " PF_SOURCE_DIR "/tests/support/private-display.sh " + screen + " bash " +
        (out / "hands.sh").string() + " '" PF_BINARY_DIR "/bin/game' " + out.string() + " '" +
        manager + "' 320x180 2>&1");
    std::string said = o.said;
    if (o.exit != 0)
        said += "(exit " + std::to_string(o.exit) + ")\n" + pf::testing::ReadFile(out / "said");
    fs::remove_all(out);
    return said;
}

bool have(const std::string& programs) {
    return pf::testing::RunShell("command -v " + programs + " >/dev/null").exit == 0;
}

}  // namespace

// A captured pointer is held in the window (the X server keeps it there while the game holds
// the grab), so it cannot be sent to the corner of the screen until Escape lets it go.
const char* kCaptured =
    "free pointer reaches the corner\ncaptured\ncaptured pointer held off the corner\nlet go\n"
    "free pointer reaches the corner\ngame exit 0\n";

TEST(MouseCapture, AClickCapturesWithNoWindowManager) {
    if (!have("Xvfb xdotool xprop"))
        GTEST_SKIP() << "no Xvfb, xdotool or xprop here (scripts/setup.sh installs them)";
    // The window sits in the middle of the bare screen; nothing gives it the focus but itself.
    EXPECT_EQ(captureUnder("", "640x360"), kCaptured);
}

TEST(MouseCapture, AClickCapturesUnderAWindowManager) {
    if (!have("Xvfb xdotool xprop matchbox-window-manager"))
        GTEST_SKIP() << "no Xvfb, xdotool, xprop or matchbox-window-manager here "
                        "(scripts/setup.sh installs them)";
    // This manager frames the window and gives it the whole of a small screen.
    EXPECT_EQ(captureUnder("matchbox-window-manager", "480x270"), kCaptured);
}
