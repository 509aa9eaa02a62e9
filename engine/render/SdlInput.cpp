#include "engine/render/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace pf::render {

// Letters, digits and function keys are mapped by offset, so Key must list each of these runs
// without gaps and in SDL's order: SDLK_c is two past SDLK_a and becomes Key::A + 2.
Key KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        default:
            return Key::None;
    }
}

namespace {
// PadButton::Count stands for a button the game does not use; padButton() drops it.
PadButton padButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::North;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftBumper;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightBumper;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        default:
            return PadButton::Count;
    }
}
}  // namespace

// pads_ owns the handles that padAdded() opened.
SdlInput::~SdlInput() {
    for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
}

// Takes SDL's device index, which is only good for opening; later events name the pad by its
// instance id.
void SdlInput::padAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // SDL reports a pad already open again when the subsystem starts: keep one handle.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    for (SDL_GameController* o : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(o)) == id) {
            // Opening a pad that is already open adds a reference to it in SDL, so this gives back
            // just the extra one.
            SDL_GameControllerClose(c);
            return;
        }
    pads_.push_back(c);
}

// Takes an instance id, not a device index. An id that is not in pads_ changes nothing.
void SdlInput::padRemoved(SDL_JoystickID id) {
    for (size_t i = 0; i < pads_.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) != id) continue;
        SDL_GameControllerClose(pads_[i]);
        pads_.erase(pads_.begin() + long(i));
        // Whatever the pad held goes up, as when the window loses focus.
        for (int b = 0; b < int(PadButton::Count); ++b) padButton(PadButton(b), false);
        // Zeroing goes through padAxis() so that sticks_ and triggers_ are reset too. Otherwise
        // the next pad's first push could equal the stale value and be dropped as a repeat.
        for (auto axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                          SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY,
                          SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            padAxis(axis, 0);
        input_.padRemoved();
        return;
    }
}

// Buttons and triggers both pass through here, which keeps the game and the recording in step.
void SdlInput::padButton(PadButton b, bool down) {
    if (b == PadButton::Count) return;
    if (down) {
        input_.padButtonDown(b);
        if (recorder_) recorder_->padButtonDown(b);
    } else {
        input_.padButtonUp(b);
        if (recorder_) recorder_->padButtonUp(b);
    }
}

void SdlInput::padAxis(SDL_GameControllerAxis axis, float value) {
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // A trigger is a button: down past half way, up again under a third.
        const int i = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
        // The gap between the two limits stops a trigger held near one of them from flickering:
        // 0.4 on the way in does nothing, 0.6 presses, 0.4 on the way back still holds and 0.3
        // releases.
        const bool pulled = triggers_[i] ? value > 0.33f : value > 0.5f;
        if (pulled == triggers_[i]) return;
        triggers_[i] = pulled;
        padButton(i == 0 ? PadButton::LeftTrigger : PadButton::RightTrigger, pulled);
        return;
    }
    const bool left = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY;
    const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_RIGHTX;
    if (!left && axis != SDL_CONTROLLER_AXIS_RIGHTX && axis != SDL_CONTROLLER_AXIS_RIGHTY) return;
    // Hundredths, fed exactly as a replay of the recording reads them; SDL's y points down.
    Vec2 push = sticks_[left ? 0 : 1];
    // SDL's lowest raw value, -32768, comes in slightly below -1, hence the clamp. A push of 0.456
    // becomes 0.46.
    const float v = std::round(std::clamp(value, -1.f, 1.f) * 100.f) / 100.f;
    (x ? push.x : push.y) = x ? v : -v;
    // Compared after rounding, so jitter smaller than a hundredth reaches neither the game nor the
    // recording.
    if (push == sticks_[left ? 0 : 1]) return;
    sticks_[left ? 0 : 1] = push;
    const PadStick stick = left ? PadStick::Left : PadStick::Right;
    input_.padStick(stick, push);
    if (recorder_) recorder_->padStick(stick, push);
}

// Sizes are kept at 1 or more because the window size is a divisor in mousePixels().
void SdlInput::setGeometry(int windowW, int windowH, int pixelsW, int pixelsH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    pixelsW_ = std::max(1, pixelsW);
    pixelsH_ = std::max(1, pixelsH);
}

// The half aims at the middle of a window point. With an 800x600 window on a 1600x1200 drawable,
// point (0, 0) becomes pixel (1, 1199).
Vec2 SdlInput::mousePixels(int x, int y) const {
    float px = (float(x) + 0.5f) * float(pixelsW_) / float(windowW_);
    float py = float(pixelsH_) - (float(y) + 0.5f) * float(pixelsH_) / float(windowH_);
    return {px, py};
}

Vec2 SdlInput::touchPixels(float x, float y) const {
    return {x * float(pixelsW_), (1.f - y) * float(pixelsH_)};
}

// Looks for the finger's present slot before taking the lowest free one, so a repeated press keeps
// its slot. used_ is checked as well as the id because a freed slot still holds its old id.
// Returns -1 when there is no slot.
int SdlInput::fingerSlot(SDL_FingerID id, bool allocate) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (used_[i] && fingers_[i] == id) return int(i);
    if (!allocate) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!used_[i]) {
            used_[i] = true;
            fingers_[i] = id;
            return int(i);
        }
    return -1;  // an eleventh finger is ignored
}

// The repeat test uses the rounded position, the value the game really gets.
void SdlInput::move(Vec2 pixels) {
    // Rounded through viewport units exactly as a replay of the recording will be.
    Vec2 v = ToViewport(pixels, pixelsW_, pixelsH_);
    Vec2 p = ToPixels(v, pixelsW_, pixelsH_);
    if (p == lastFed_) return;
    lastFed_ = p;
    input_.pointerMove(p);
    if (recorder_) recorder_->pointerMove(v);
}

bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            onKey(e.key, e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION:
            onMouseMotion(e.motion);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            onMouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            onFinger(e.tfinger, e.type);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            padAdded(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            padRemoved(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(padButtonFromSdl(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            padAxis(SDL_GameControllerAxis(e.caxis.axis), float(e.caxis.value) / 32767.f);
            return true;
        default:
            return false;
    }
}

void SdlInput::onKey(const SDL_KeyboardEvent& e, bool down) {
    if (e.repeat) return;
    Key k = KeyFromSdl(e.keysym.sym);
    if (k == Key::None) return;
    if (down) {
        input_.keyDown(k);
        if (recorder_) recorder_->keyDown(k);
    } else {
        input_.keyUp(k);
        if (recorder_) recorder_->keyUp(k);
    }
}

void SdlInput::onMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;  // a finger, seen as touch
    if (relative_) {
        float sx = float(pixelsW_) / float(windowW_), sy = float(pixelsH_) / float(windowH_);
        input_.pointerDelta({float(e.xrel) * sx, -float(e.yrel) * sy});
        if (recorder_ && !notedLocked_)
            recorder_->note("the cursor was locked here: its motion is not replayed");
        notedLocked_ = true;
        return;
    }
    move(mousePixels(e.x, e.y));
}

void SdlInput::onMouseButton(const SDL_MouseButtonEvent& e, bool down) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    int b = e.button == SDL_BUTTON_LEFT     ? 0
            : e.button == SDL_BUTTON_RIGHT  ? 1
            : e.button == SDL_BUTTON_MIDDLE ? 2
                                            : -1;
    if (b < 0) return;
    if (!relative_) move(mousePixels(e.x, e.y));
    if (down) {
        input_.pointerDown(b);
        if (recorder_) recorder_->pointerDown(b);
    } else {
        input_.pointerUp(b);
        if (recorder_) recorder_->pointerUp(b);
    }
}

void SdlInput::onFinger(const SDL_TouchFingerEvent& e, Uint32 type) {
    int slot = fingerSlot(e.fingerId, type == SDL_FINGERDOWN);
    if (slot < 0) return;
    Vec2 v = ToViewport(touchPixels(e.x, e.y), pixelsW_, pixelsH_);
    Vec2 p = ToPixels(v, pixelsW_, pixelsH_);
    if (type == SDL_FINGERDOWN) {
        input_.touchDown(slot, p);
        if (recorder_) recorder_->touchDown(slot, v);
    } else if (type == SDL_FINGERMOTION) {
        input_.touchMove(slot, p);
        if (recorder_) recorder_->touchMove(slot, v);
    } else {
        input_.touchUp(slot);
        if (recorder_) recorder_->touchUp(slot);
        used_[size_t(slot)] = false;
    }
}

// Resets the local copies along with the game's state, so a stick still held over is fed again at
// its next event. Fingers lose their slots: one still on the screen is ignored until it is lifted
// and pressed again. Pads stay open.
void SdlInput::releaseAll() {
    sticks_[0] = sticks_[1] = Vec2(0);
    triggers_[0] = triggers_[1] = false;
    input_.releaseAll();
    if (recorder_) recorder_->releaseAll();
    used_.fill(false);
}

}  // namespace pf::render
