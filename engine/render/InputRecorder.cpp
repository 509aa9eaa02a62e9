/*
 * Turns live input events into the lines of a replay script. The caller reports events as they
 * happen and calls frameDone once a frame; frames add up in pendingFrames_ until the next event,
 * when flushWait writes them as one wait line ahead of it. Lists of what is held drop repeated
 * presses and unmatched releases, and let close() release the rest. Write errors are remembered
 * along the way and reported by close().
 */
#include "engine/render/InputRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pf::render {

std::string FloatText(float v) {
    char buf[32];
    // Nine significant digits are enough to tell any two floats apart, so the loop ends with an
    // exact text. 0.5 passes at once as "0.5"; a third fails at 0.3333 and passes with eight
    // digits, 0.33333334.
    for (int digits = 4; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (float(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
}

Vec2 ToViewport(Vec2 pixels, int width, int height) {
    auto unit = [](float p, int size) {
        // 320 pixels of 1280 give 0.25, which ToPixels turns back into 320. A size of zero gives 0
        // instead of a division by zero.
        float v = size > 0 ? p / float(size) : 0.f;
        return float(std::strtod(FloatText(v).c_str(), nullptr));
    };
    return {unit(pixels.x, width), unit(pixels.y, height)};
}

Vec2 ToPixels(Vec2 viewport, int width, int height) {
    return {viewport.x * float(width), viewport.y * float(height)};
}

InputRecorder::~InputRecorder() {
    if (out_) std::fclose(out_);
}

bool InputRecorder::open(const std::string& path, const std::string& replay, std::string& error) {
    // Cleared so that the message below cannot quote a reason left by an earlier call.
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

void InputRecorder::line(const std::string& text) {
    if (!out_) return;
    // The failure is kept, not returned, so the event methods need no error path; close() reads
    // the flag.
    if (std::fputs(text.c_str(), out_) < 0 || std::fputc('\n', out_) == EOF) failed_ = true;
}

// Must run before an event's own line: three frameDone calls and then a key press give "wait 3f"
// followed by the key line. Event methods call it after their duplicate checks, so an ignored
// event does not split a wait in two.
void InputRecorder::flushWait() {
    if (pendingFrames_ > 0) line("wait " + std::to_string(pendingFrames_) + "f");
    pendingFrames_ = 0;
}

void InputRecorder::frameDone() { ++pendingFrames_; }

void InputRecorder::note(const std::string& comment) {
    flushWait();
    line("# " + comment);
}

void InputRecorder::keyDown(Key key) {
    // A key already held is dropped, so a repeating key writes one down line per press.
    if (key == Key::None || std::find(held_.begin(), held_.end(), key) != held_.end()) return;
    flushWait();
    held_.push_back(key);
    line("key down " + std::string(KeyName(key)));
}

void InputRecorder::keyUp(Key key) {
    auto it = std::find(held_.begin(), held_.end(), key);
    if (it == held_.end()) return;
    flushWait();
    held_.erase(it);
    line("key up " + std::string(KeyName(key)));
}

void InputRecorder::pointerMove(Vec2 v) {
    flushWait();
    line("pointer move " + FloatText(v.x) + " " + FloatText(v.y));
}

void InputRecorder::pointerDown(int button) {
    if (std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end()) return;
    flushWait();
    buttons_.push_back(button);
    line("pointer down " + std::to_string(button));
}

void InputRecorder::pointerUp(int button) {
    auto it = std::find(buttons_.begin(), buttons_.end(), button);
    if (it == buttons_.end()) return;
    flushWait();
    buttons_.erase(it);
    line("pointer up " + std::to_string(button));
}

void InputRecorder::touchDown(int finger, Vec2 v) {
    if (std::find(fingers_.begin(), fingers_.end(), finger) != fingers_.end()) return;
    flushWait();
    fingers_.push_back(finger);
    line("touch down " + std::to_string(finger) + " " + FloatText(v.x) + " " + FloatText(v.y));
}

void InputRecorder::touchMove(int finger, Vec2 v) {
    // A finger that was never put down, or was already lifted, has no place in the script.
    if (std::find(fingers_.begin(), fingers_.end(), finger) == fingers_.end()) return;
    flushWait();
    line("touch move " + std::to_string(finger) + " " + FloatText(v.x) + " " + FloatText(v.y));
}

void InputRecorder::touchUp(int finger) {
    auto it = std::find(fingers_.begin(), fingers_.end(), finger);
    if (it == fingers_.end()) return;
    flushWait();
    fingers_.erase(it);
    line("touch up " + std::to_string(finger));
}

void InputRecorder::padButtonDown(PadButton b) {
    if (std::find(pad_.begin(), pad_.end(), b) != pad_.end()) return;
    flushWait();
    pad_.push_back(b);
    line("pad button down " + std::string(PadButtonName(b)));
}

void InputRecorder::padButtonUp(PadButton b) {
    auto it = std::find(pad_.begin(), pad_.end(), b);
    if (it == pad_.end()) return;
    flushWait();
    pad_.erase(it);
    line("pad button up " + std::string(PadButtonName(b)));
}

void InputRecorder::padStick(PadStick stick, Vec2 push) {
    Vec2& was = sticks_[stick == PadStick::Left ? 0 : 1];
    // Both sticks start at zero, so one left at rest writes nothing, and a steady push is written
    // once.
    if (push == was) return;
    was = push;
    flushWait();
    line(std::string("pad stick ") + (stick == PadStick::Left ? "left " : "right ") +
         FloatText(push.x) + " " + FloatText(push.y));
}

void InputRecorder::releaseAll() {
    while (!pad_.empty()) padButtonUp(pad_.back());
    padStick(PadStick::Left, Vec2(0));
    padStick(PadStick::Right, Vec2(0));
    while (!held_.empty()) keyUp(held_.back());
    while (!buttons_.empty()) pointerUp(buttons_.back());
    while (!fingers_.empty()) touchUp(fingers_.back());
}

bool InputRecorder::close(const std::string& finalScene, std::string& error) {
    if (!out_) return true;
    releaseAll();
    // Frames that passed with nothing left to release are still pending here; they must be
    // replayed before the scene is checked.
    flushWait();
    if (!finalScene.empty()) line("expect scene \"" + finalScene + "\"");
    bool ok = !failed_ && std::fflush(out_) == 0;
    // fclose comes first in the expression so that the file is closed even after a failed write;
    // it can also fail itself when the last data goes out.
    ok = std::fclose(out_) == 0 && ok;
    out_ = nullptr;
    if (!ok) error = "the recording \"" + path_ + "\" could not be written completely";
    return ok;
}

}  // namespace pf::render
