// Writes what the player's hands did at the desktop as an input script, frame by frame, so
// `--script` replays the session headless to the same state. Every line is a command written
// by its own row (FormatCommand), the same rows the parser reads it back with.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/runner/Script.h"
#include "engine/render/InputRecorder.h"

namespace app {

class ScriptRecorder : public pf::render::InputRecorder {
  public:
    ScriptRecorder() = default;
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;
    ~ScriptRecorder() override;

    // `replay` is the command line that plays the file back, written into its header.
    bool open(const std::string& path, const std::string& replay, std::string& error);
    bool isOpen() const { return out_ != nullptr; }
    // Finishes the file: lets go of whatever is still held, then checks the final scene.
    bool close(const std::string& finalScene, std::string& error);
    void frameDone();  // one frame passed after the lines so far

    void keyDown(pf::Key key) override;
    void keyUp(pf::Key key) override;
    void pointerMove(pf::Vec2 viewport) override;
    void pointerDown(int button) override;
    void pointerUp(int button) override;
    void touchDown(int finger, pf::Vec2 viewport) override;
    void touchMove(int finger, pf::Vec2 viewport) override;
    void touchUp(int finger) override;
    void padButtonDown(pf::PadButton button) override;
    void padButtonUp(pf::PadButton button) override;
    void padStick(pf::PadStick stick, pf::Vec2 push) override;
    void note(const std::string& comment) override;  // a "# ..." line
    void releaseAll() override;

  private:
    void write(const Command& c);  // after the frames waited since the last line
    void line(const std::string& text);
    void flushWait();

    std::FILE* out_ = nullptr;
    std::string path_;
    long pendingFrames_ = 0;
    std::vector<pf::Key> held_;
    std::vector<int> buttons_, fingers_;
    std::vector<pf::PadButton> pad_;
    pf::Vec2 sticks_[2] = {pf::Vec2(0), pf::Vec2(0)};
    bool failed_ = false;
};

}  // namespace app
