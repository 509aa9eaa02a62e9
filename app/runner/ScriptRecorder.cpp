#include "app/runner/ScriptRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace app {

using namespace pf;

namespace {

Command command(Op op) {
    Command c;
    c.op = op;
    return c;
}

template <class T>
bool holds(const std::vector<T>& held, const T& v) {
    return std::find(held.begin(), held.end(), v) != held.end();
}

// Takes `v` off the list; false when it was not on it.
template <class T>
bool letGo(std::vector<T>& held, const T& v) {
    auto it = std::find(held.begin(), held.end(), v);
    if (it == held.end()) return false;
    held.erase(it);
    return true;
}

}  // namespace

ScriptRecorder::~ScriptRecorder() {
    if (out_) std::fclose(out_);
}

bool ScriptRecorder::open(const std::string& path, const std::string& replay, std::string& error) {
    errno = 0;
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) {
        error = "cannot write the recording \"" + path + "\"" +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    path_ = path;
    line("# Recorded from the desktop at a fixed time step. Replay with:");
    line("#   " + replay);
    return true;
}

void ScriptRecorder::line(const std::string& text) {
    if (!out_) return;
    if (std::fputs(text.c_str(), out_) < 0 || std::fputc('\n', out_) == EOF) failed_ = true;
}

void ScriptRecorder::flushWait() {
    if (pendingFrames_ > 0) {
        Command wait = command(Op::Wait);
        wait.duration.frames = pendingFrames_;
        line(FormatCommand(wait));
    }
    pendingFrames_ = 0;
}

void ScriptRecorder::write(const Command& c) {
    flushWait();
    line(FormatCommand(c));
}

void ScriptRecorder::frameDone() { ++pendingFrames_; }

void ScriptRecorder::note(const std::string& comment) {
    flushWait();
    line("# " + comment);
}

void ScriptRecorder::keyDown(Key key) {
    if (key == Key::None || holds(held_, key)) return;
    held_.push_back(key);
    Command c = command(Op::KeyDown);
    c.key = key;
    write(c);
}

void ScriptRecorder::keyUp(Key key) {
    if (!letGo(held_, key)) return;
    Command c = command(Op::KeyUp);
    c.key = key;
    write(c);
}

void ScriptRecorder::pointerMove(Vec2 v) {
    Command c = command(Op::PointerMove);
    c.point = v;
    write(c);
}

void ScriptRecorder::pointerDown(int button) {
    if (holds(buttons_, button)) return;
    buttons_.push_back(button);
    Command c = command(Op::PointerDown);
    c.number = button;
    write(c);
}

void ScriptRecorder::pointerUp(int button) {
    if (!letGo(buttons_, button)) return;
    Command c = command(Op::PointerUp);
    c.number = button;
    write(c);
}

void ScriptRecorder::touchDown(int finger, Vec2 v) {
    if (holds(fingers_, finger)) return;
    fingers_.push_back(finger);
    Command c = command(Op::TouchDown);
    c.number = finger;
    c.point = v;
    write(c);
}

void ScriptRecorder::touchMove(int finger, Vec2 v) {
    if (!holds(fingers_, finger)) return;
    Command c = command(Op::TouchMove);
    c.number = finger;
    c.point = v;
    write(c);
}

void ScriptRecorder::touchUp(int finger) {
    if (!letGo(fingers_, finger)) return;
    Command c = command(Op::TouchUp);
    c.number = finger;
    write(c);
}

void ScriptRecorder::padButtonDown(PadButton b) {
    if (holds(pad_, b)) return;
    pad_.push_back(b);
    Command c = command(Op::PadDown);
    c.number = int(b);
    write(c);
}

void ScriptRecorder::padButtonUp(PadButton b) {
    if (!letGo(pad_, b)) return;
    Command c = command(Op::PadUp);
    c.number = int(b);
    write(c);
}

void ScriptRecorder::padStick(PadStick stick, Vec2 push) {
    Vec2& was = sticks_[stick == PadStick::Left ? 0 : 1];
    if (push == was) return;
    was = push;
    Command c = command(Op::PadStick);
    c.number = stick == PadStick::Left ? 0 : 1;
    c.point = push;
    write(c);
}

void ScriptRecorder::releaseAll() {
    while (!pad_.empty()) padButtonUp(pad_.back());
    padStick(PadStick::Left, Vec2(0));
    padStick(PadStick::Right, Vec2(0));
    while (!held_.empty()) keyUp(held_.back());
    while (!buttons_.empty()) pointerUp(buttons_.back());
    while (!fingers_.empty()) touchUp(fingers_.back());
}

bool ScriptRecorder::close(const std::string& finalScene, std::string& error) {
    if (!out_) return true;
    releaseAll();
    flushWait();
    if (!finalScene.empty()) {
        Command c = command(Op::ExpectScene);
        c.target = finalScene;
        line(FormatCommand(c));
    }
    bool ok = !failed_ && std::fflush(out_) == 0;
    ok = std::fclose(out_) == 0 && ok;
    out_ = nullptr;
    if (!ok) error = "the recording \"" + path_ + "\" could not be written completely";
    return ok;
}

}  // namespace app
