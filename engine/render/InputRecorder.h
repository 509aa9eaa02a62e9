// Writes what the player's hands did as an input script (the runner's format), frame by
// frame, so `--script` replays the session headless to the same state. Pointer and touch
// positions are written in viewport units as the replay reads them back; the desktop feeds
// the game the same rounded values, so both runs see identical input.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/input.h"

namespace pf::render {

class InputRecorder {
  public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder();

    // `replay` is the command line that plays the file back, written into its header.
    bool open(const std::string& path, const std::string& replay, std::string& error);
    bool isOpen() const { return out_ != nullptr; }
    // Finishes the file: lets go of whatever is still held, then checks the final scene.
    bool close(const std::string& finalScene, std::string& error);

    void keyDown(Key key);
    void keyUp(Key key);
    void pointerMove(Vec2 viewport);
    void pointerDown(int button);
    void pointerUp(int button);
    void touchDown(int finger, Vec2 viewport);
    void touchMove(int finger, Vec2 viewport);
    void touchUp(int finger);
    void padButtonDown(PadButton button);
    void padButtonUp(PadButton button);
    void padStick(PadStick stick, Vec2 push);  // as fed: already rounded to hundredths
    void releaseAll();
    void note(const std::string& comment);  // a "# ..." line, for what a script cannot say
    void frameDone();                       // one frame passed after the lines so far

  private:
    void line(const std::string& text);
    void flushWait();

    std::FILE* out_ = nullptr;
    std::string path_;
    long pendingFrames_ = 0;
    std::vector<Key> held_;
    std::vector<int> buttons_, fingers_;
    std::vector<PadButton> pad_;
    Vec2 sticks_[2] = {Vec2(0), Vec2(0)};
    bool failed_ = false;
};

// Viewport units as the script parser reads them back: the float nearest the written text.
Vec2 ToViewport(Vec2 pixels, int width, int height);
// The pixels the replay computes from those units.
Vec2 ToPixels(Vec2 viewport, int width, int height);
// The shortest text that reads back as exactly this float.
std::string FloatText(float v);

}  // namespace pf::render
