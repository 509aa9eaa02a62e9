#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"

namespace pf {

namespace {
InputSystem* g_input = nullptr;
// Indexed by button number, so callers check for 0 to 2 first.
constexpr Key kMouseKeys[3] = {Key::Mouse0, Key::Mouse1, Key::Mouse2};
}  // namespace

InputSystem::InputSystem() {
    g_input = this;
    fingers_.reserve(10);
    frameTouches_.reserve(10);
}

InputSystem::~InputSystem() {
    // A newer instance may have taken over as current; destroying the old one must not clear it.
    if (g_input == this) g_input = nullptr;
}

InputSystem* InputSystem::current() { return g_input; }

size_t InputSystem::index(Key key) {
    size_t i = size_t(key);
    // Out-of-range keys share slot 0, which press, release, keyDown and keyUp all ignore.
    return i < size_t(Key::Count) ? i : 0;
}

// Takes a physical key and presses the game key bound to it. pressedAs_ is indexed by the physical
// key and remembers what it went down as, which keyUp relies on.
void InputSystem::keyDown(Key key) {
    size_t i = index(key);
    if (i == 0) return;
    setDevice(InputDevice::KeyboardMouse);
    // The primary pointer never moves and is never heard: it still clicks while listening.
    if (key == Key::Mouse0) return press(key, kFromDevice);
    if (pressedAs_[i] != Key::None) return;  // OS key repeat
    if (listening_) {
        // Key::Count marks a key that is held but was kept from the game: its repeats are dropped
        // above and its keyUp releases nothing. Listening ends with this one key.
        pressedAs_[i] = Key::Count;
        heardPending_ = key;
        listening_ = false;
        return;
    }
    // Settings may have changed since the last frame, and this press must use the new table.
    syncBindings();
    const Key gameKey = bindings_.gameKeyFor(key);
    pressedAs_[i] = gameKey;
    press(gameKey, kFromDevice);
}

void InputSystem::keyUp(Key key) {
    size_t i = index(key);
    if (i == 0) return;
    if (key == Key::Mouse0) return release(key, kFromDevice);
    // Up as what it went down as, should the bindings have changed while it was held.
    const Key gameKey = pressedAs_[i];
    pressedAs_[i] = Key::None;
    if (gameKey != Key::None && gameKey != Key::Count) release(gameKey, kFromDevice);
}

// Adds one holder to a game key. The first holder makes the press edge: if the keyboard already
// holds E, a pad button for E adds its bit but gives no second key-down.
void InputSystem::press(Key gameKey, unsigned source) {
    size_t i = index(gameKey);
    if (i == 0) return;
    KeyState& k = keys_[i];
    if (k.sources & source) return;  // held already
    if (k.sources == 0) k.pressed = true;
    k.sources |= source;
}

void InputSystem::release(Key gameKey, unsigned source) {
    size_t i = index(gameKey);
    if (i == 0) return;
    KeyState& k = keys_[i];
    // A source that does not hold the key cannot lift it, so stray or repeated releases do
    // nothing.
    if (!(k.sources & source)) return;
    k.sources &= ~source;
    if (k.sources == 0) k.released = true;  // up only when nothing holds it any more
}

void InputSystem::syncBindings() {
    const PrefsStore& store = Prefs::store();
    if (bindingsRead_ && store.revision() == prefsRevision_) return;
    bindingsRead_ = true;
    prefsRevision_ = store.revision();
    const std::string capture = store.getString(Input::kMouseCaptureKey, "True");
    captureAllowed_ = !(capture.size() == 5 &&
                        std::equal(capture.begin(), capture.end(), "false", [](char a, char b) {
                            return std::tolower(static_cast<unsigned char>(a)) == b;
                        }));
    std::vector<std::string> warnings;
    bindings_.load(store, warnings);
    for (const std::string& w : warnings) {
        if (std::find(bindingWarnings_.begin(), bindingWarnings_.end(), w) !=
            bindingWarnings_.end())
            continue;
        bindingWarnings_.push_back(w);
        if (Engine::currentOrNull()) Debug::LogWarning(w);
    }
}

Input::Rebinding InputSystem::rebind(Key gameKey, Key key) {
    // Start from what the store says now, or the swap would be made on a stale table and written
    // over newer settings.
    syncBindings();
    Input::Rebinding r = bindings_.rebind(gameKey, key);
    // Other outcomes leave the store untouched.
    if (r.outcome == Input::Rebinding::Outcome::Swapped) {
        bindings_.store(Prefs::store());
        prefsRevision_ = Prefs::store().revision();  // the table is what the store now says
    }
    return r;
}

void InputSystem::resetBindings() {
    bindings_.reset();
    bindings_.store(Prefs::store());
    // Taking the new revision keeps the next sync from reading back what was just written.
    prefsRevision_ = Prefs::store().revision();
    bindingsRead_ = true;
}

void InputSystem::listenForKey(bool on) {
    listening_ = on;
    // Clears a key heard but not yet published, so an old answer cannot leak into a new session or
    // out of a cancelled one.
    heardPending_ = Key::None;
}

// Takes an absolute position and derives motion from the previous one. The first position after
// start has nothing to be compared with, so it adds no motion: going from (100, 50) to (110, 50)
// adds (10, 0), but just when a position was known before.
void InputSystem::pointerMove(Vec2 pixels) {
    if (captured_) {
        // A captured mouse reports motion only: the position it reached is kept for the
        // release, its travel is "Mouse X/Y".
        if (havePointer_ && pixels != uncapturedPosition_) setDevice(InputDevice::KeyboardMouse);
        if (havePointer_) pendingDelta_ += pixels - uncapturedPosition_;
        uncapturedPosition_ = pixels;
        havePointer_ = true;
        return;
    }
    if (touchEmulation_) {
        // With the button down, the mouse drags finger 0; with it up, the position is just noted
        // for the next touchDown.
        Finger* f = finger(0);
        if (f && !f->up)
            touchMove(0, pixels);
        else
            mousePosition_ = pixels;
        return;
    }
    if (havePointer_) pendingDelta_ += pixels - mousePosition_;
    if (havePointer_ && pixels != mousePosition_) setDevice(InputDevice::KeyboardMouse);
    mousePosition_ = pixels;
    havePointer_ = true;
}

// Adds relative motion without moving the pointer's position.
void InputSystem::pointerDelta(Vec2 pixels) {
    if (touchEmulation_) return;
    pendingDelta_ += pixels;
    if (pixels != Vec2(0)) setDevice(InputDevice::KeyboardMouse);
}

// Places the pointer without counting the jump as motion. During capture, the position to be
// restored later is the one that changes.
void InputSystem::pointerWarp(Vec2 pixels) {
    if (captured_) {
        uncapturedPosition_ = pixels;
        return;
    }
    if (touchEmulation_) {
        if (Finger* f = finger(0); f && !f->up) return;  // a held finger cannot jump
    }
    mousePosition_ = pixels;
    havePointer_ = true;
}

void InputSystem::pointerDown(int button) {
    if (button < 0 || button > 2) return;
    if (captured_ && button == 0) return;  // the primary pointer is already held for the look
    if (touchEmulation_) {
        if (button == 0) touchDown(0, mousePosition_);
        return;
    }
    // Only travel while held is a drag: the way the pointer came to where it was pressed (back
    // into the window from far off, say) since the last frame turns nothing.
    if (button == 0) pendingDelta_ = Vec2(0);
    keyDown(kMouseKeys[button]);  // the mouse is in use
}

void InputSystem::pointerUp(int button) {
    if (button < 0 || button > 2) return;
    // The capture's own hold on Mouse0 must last until setMouseCaptured(false), so a real button
    // release may not end it.
    if (captured_ && button == 0) return;
    if (touchEmulation_) {
        if (button == 0) touchUp(0);
        return;
    }
    keyUp(kMouseKeys[button]);
}

InputSystem::Finger* InputSystem::finger(int id) {
    for (Finger& f : fingers_)
        if (f.id == id && !f.endedReported) return &f;
    return nullptr;
}

void InputSystem::touchDown(int id, Vec2 pixels) {
    if (Finger* f = finger(id)) {
        if (!f->up) return;  // already down: a duplicate event
        // Lifted and back down before a frame saw the lift: start it over.
        *f = Finger{};
        f->id = id;
        f->position = f->lastPosition = pixels;
    } else {
        Finger n;
        n.id = id;
        n.position = n.lastPosition = pixels;
        fingers_.push_back(n);
    }
    if (primaryFinger_ < 0) {
        // The first free finger is the primary pointer, as on a phone.
        primaryFinger_ = id;
        mousePosition_ = pixels;
        // Pressed directly, not through keyDown, so a touch is neither rebound nor taken for
        // keyboard and mouse use.
        press(Key::Mouse0, kFromDevice);
    }
    setDevice(InputDevice::Touch);
}

void InputSystem::touchMove(int id, Vec2 pixels) {
    Finger* f = finger(id);
    if (!f || f->up) return;
    f->position = pixels;
    if (id == primaryFinger_) {
        // The first finger's motion is the pointer's motion ("Mouse X/Y"), as on a phone.
        pendingDelta_ += pixels - mousePosition_;
        mousePosition_ = pixels;
    }
}

// Marks the lift; earlyUpdate reports it and later drops the finger. The primary role is not
// passed to a finger already down but waits for the next touchDown, unlike in holdFinger.
void InputSystem::touchUp(int id) {
    Finger* f = finger(id);
    if (!f || f->up) return;
    f->up = true;
    if (id == primaryFinger_) {
        primaryFinger_ = -1;
        release(Key::Mouse0, kFromDevice);
    }
}

// Takes a finger out of the pointer role while it stays in the touch list. If another free finger
// takes over, Mouse0 is released and pressed in the same gap, so the next frame shows both an up
// and a down.
void InputSystem::holdFinger(int id) {
    Finger* f = finger(id);
    if (!f || f->up || f->held) return;
    f->held = true;
    if (id != primaryFinger_) return;
    primaryFinger_ = -1;
    release(Key::Mouse0, kFromDevice);
    // The pointer moves over to the first free finger without motion: the jump is no look.
    for (Finger& o : fingers_) {
        if (o.up || o.held || o.endedReported) continue;
        primaryFinger_ = o.id;
        mousePosition_ = o.position;
        press(Key::Mouse0, kFromDevice);
        break;
    }
}

void InputSystem::setMouseCaptured(bool on) {
    if (touchEmulation_ || on == captured_) return;
    if (on) {
        // Saved before the pointer is moved, so that ending the capture can put it back.
        uncapturedPosition_ = mousePosition_;
        // Held on the right half, as a thumb turning the view on a phone.
        Engine* e = Engine::currentOrNull();
        // The size given to setScreenSize comes first, then the engine's, then 1.
        const int w = screenW_ > 0 ? screenW_ : e ? e->screenWidth : 1;
        const int h = screenH_ > 0 ? screenH_ : e ? e->screenHeight : 1;
        // On a 1920 by 1080 screen this is (1440, 540).
        mousePosition_ = {float(w) * 0.75f, float(h) * 0.5f};
        // With the bit still set, press would return early as held already and the look would get
        // no key-down edge.
        keys_[index(Key::Mouse0)].sources &= ~kFromDevice;  // a real press now belongs to the look
        press(Key::Mouse0, kFromDevice);
        captured_ = true;
        return;
    }
    captured_ = false;
    release(Key::Mouse0, kFromDevice);
    mousePosition_ = uncapturedPosition_;
}

void InputSystem::releaseAll() {
    // Must come before the keys: it releases the capture's hold and restores the pointer position.
    setMouseCaptured(false);  // focus lost: the capture goes too
    // Goes by physical key, so each one is lifted as the game key it went down as; keys that are
    // not down are unaffected.
    for (size_t i = 1; i < keys_.size(); ++i) keyUp(Key(i));
    for (Finger& f : fingers_) touchUp(f.id);
    padRemoved();
}

// These are game keys and go straight to press, so rebinding the keyboard does not change what a
// pad button does. A bumper and the trigger on its side share a key.
Key InputSystem::padKey(PadButton button) {
    switch (button) {
        case PadButton::South:
            return Key::E;
        case PadButton::East:
            return Key::Space;
        case PadButton::LeftBumper:
        case PadButton::LeftTrigger:
            return Key::LeftControl;
        case PadButton::RightBumper:
        case PadButton::RightTrigger:
            return Key::LeftShift;
        case PadButton::Start:
            return Key::Escape;
        default:
            return Key::None;
    }
}

namespace {
// Each pad button holds its key on a source of its own, so a bumper let go while the trigger
// for the same key is still held keeps the key down.
constexpr unsigned padSource(PadButton b) { return 8u << unsigned(b); }
constexpr bool validButton(PadButton b) { return int(b) >= 0 && b < PadButton::Count; }
}  // namespace

void InputSystem::padButtonDown(PadButton button) {
    if (!validButton(button)) return;
    const size_t i = size_t(button);
    setDevice(InputDevice::Gamepad);
    if (padButtons_[i]) return;
    // padPressed_ stays set until earlyUpdate even if the button is let go first, so a quick tap
    // is not lost.
    padButtons_[i] = padPressed_[i] = true;
    press(padKey(button), padSource(button));
}

void InputSystem::padButtonUp(PadButton button) {
    if (!validButton(button)) return;
    const size_t i = size_t(button);
    if (!padButtons_[i]) return;
    padButtons_[i] = false;
    release(padKey(button), padSource(button));
}

void InputSystem::padStick(PadStick stick, Vec2 value) {
    if (stick != PadStick::Left && stick != PadStick::Right) return;
    value = glm::clamp(value, Vec2(-1), Vec2(1));
    // NaN compares unequal to itself, which is what this test relies on.
    if (!(value == value)) value = Vec2(0);  // NaN from a broken driver
    sticks_[size_t(stick)] = value;
    // A firm push, not a stick resting off centre.
    if (glm::length(value) > 0.5f) setDevice(InputDevice::Gamepad);
}

void InputSystem::padRemoved() {
    // Going through padButtonUp removes each button's hold on its key; clearing the arrays alone
    // would leave keys stuck. The centred stick then ends a running look on the next padLook.
    for (size_t i = 0; i < padButtons_.size(); ++i) padButtonUp(PadButton(i));
    sticks_ = {};
}

// Reads the snapshot earlyUpdate made, so the answer does not change partway through a frame.
bool InputSystem::padHeld(PadButton button) const {
    return validButton(button) && padHeld_[size_t(button)];
}

bool InputSystem::padWentDown(PadButton button) const {
    return validButton(button) && padDown_[size_t(button)];
}

InputDevice InputSystem::device() const {
    if (deviceKnown_) return device_;
    Engine* e = Engine::currentOrNull();
    // Nothing has been used yet, so this is a guess from the platform.
    return touchEmulation_ || (e && e->mobile) ? InputDevice::Touch : InputDevice::KeyboardMouse;
}

namespace {
// Values outside the zone pass unscaled, so the output jumps from 0 to the zone's edge instead of
// growing from 0.
float deadZoned(float v) { return std::fabs(v) < InputSystem::kStickDeadZone ? 0.f : v; }
}  // namespace

// Turns the right stick into pointer motion, with Mouse0 held while the stick is off centre.
// earlyUpdate calls it before the key edges and the motion are taken, so both count in the same
// frame.
void InputSystem::padLook() {
    const Vec2 r(deadZoned(sticks_[1].x), deadZoned(sticks_[1].y));
    if (r == Vec2(0)) {
        if (padLooking_) {
            padLooking_ = false;
            release(Key::Mouse0, kFromPadLook);
            // Puts the pointer back where it was before the stick borrowed it.
            mousePosition_ = beforePadLook_;
        }
        return;
    }
    Engine* e = Engine::currentOrNull();
    // Scaled by unscaled frame time, so the turning speed depends neither on frame rate nor on
    // time scale. Without an engine the motion is 0.
    pendingDelta_ += r * kPadLookPixels * (e ? e->time().unscaledDeltaTime : 0.f);
    // The look needs the primary pointer held on the right half; a mouse, a finger or the
    // capture that already holds it keep it where it is.
    if (padLooking_ || captured_ || keys_[index(Key::Mouse0)].sources != 0) return;
    padLooking_ = true;
    beforePadLook_ = mousePosition_;
    const int w = screenW_ > 0 ? screenW_ : e ? e->screenWidth : 1;
    const int h = screenH_ > 0 ? screenH_ : e ? e->screenHeight : 1;
    mousePosition_ = {float(w) * 0.75f, float(h) * 0.5f};
    press(Key::Mouse0, kFromPadLook);
}

void InputSystem::setScreenSize(int width, int height) {
    // At least 1, so a minimised window cannot give a zero size.
    screenW_ = std::max(1, width);
    screenH_ = std::max(1, height);
    // The held look point depends on the size, so it moves with a resize during capture.
    if (captured_) mousePosition_ = {float(screenW_) * 0.75f, float(screenH_) * 0.5f};
    if (Engine* e = Engine::currentOrNull()) {
        e->screenWidth = std::max(1, width);
        e->screenHeight = std::max(1, height);
    }
}

// Runs once per frame, before scripts. The order matters: bindings and pad look first, then key
// edges, motion and touches, and last the axes, which need this frame's keys.
void InputSystem::earlyUpdate() {
    syncBindings();
    lookFrozen_ = false;  // until the game says so again this frame
    // A heard key is visible for one frame.
    heard_ = heardPending_;
    heardPending_ = Key::None;
    padLook();
    for (size_t i = 0; i < padButtons_.size(); ++i) {
        padDown_[i] = padPressed_[i];
        // A tap that began and ended between frames still counts as held for one frame.
        padHeld_[i] = padButtons_[i] || padPressed_[i];
        padPressed_[i] = false;
    }
    anyDown_ = false;
    for (KeyState& k : keys_) {
        bool wasHeld = k.held;
        k.down = k.up = false;
        // Finishes a tap from the previous frame. It comes before the pressed test, so a new press
        // in this gap gives an up and a down together.
        if (k.deferredUp) {
            k.up = true;
            k.held = wasHeld = false;
            k.deferredUp = false;
        }
        if (k.pressed) {
            k.down = true;
            if (wasHeld && k.released) k.up = true;  // let go and pressed again in one gap
            k.held = true;
            // Example: press and release both arrive before frame 5. Frame 5 shows down and held,
            // frame 6 shows up. Without the delay, held would stay true with nobody holding the
            // key.
            k.deferredUp = k.sources == 0;  // a tap between two frames: up on the next one
        } else if (k.released) {
            // No key-up is reported for a key the game never saw held.
            if (k.held) k.up = true;
            k.held = false;
        }
        k.pressed = k.released = false;
        anyDown_ = anyDown_ || k.down;
    }

    frameDelta_ = pendingDelta_;
    // Motion is handed over once; leaving it would repeat it in the next frame.
    pendingDelta_ = Vec2(0);

    // These were reported as ended last frame, so scripts have had their chance to see it.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [](const Finger& f) { return f.endedReported; }),
                   fingers_.end());
    frameTouches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // Tested before the lift, so a touch that came and went between frames gives Began now and
        // Ended on the next frame.
        if (f.began) {
            t.phase = Touch::Phase::Began;
            f.began = false;
        } else {
            t.deltaPosition = f.position - f.lastPosition;
            if (f.up) {
                t.phase = Touch::Phase::Ended;
                f.endedReported = true;
            } else {
                t.phase =
                    t.deltaPosition == Vec2(0) ? Touch::Phase::Stationary : Touch::Phase::Moved;
            }
        }
        // Set for new touches too, so movement before the first report does not show up later as a
        // delta.
        f.lastPosition = f.position;
        frameTouches_.push_back(t);
    }

    // Keyboard axes ease toward their target and snap through 0 when reversed, so a quick
    // change of direction does not glide the wrong way first.
    Engine* e = Engine::currentOrNull();
    float step = kAxisSensitivity * (e ? e->time().unscaledDeltaTime : 0.f);
    for (int a = 0; a < 2; ++a) {
        float target = rawAxis(a);
        float& v = smoothed_[a];
        // With v at 0.8, a target of -1 and a step of 0.05, v drops to 0 and ends the frame at
        // -0.05. The min and max below stop it from overshooting.
        if (target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;
        if (v < target)
            v = std::min(target, v + step);
        else if (v > target)
            v = std::max(target, v - step);
    }
}

float InputSystem::rawAxis(int which) const {
    auto on = [this](Key a, Key b) { return held(a) || held(b); };
    // Two keys for one direction count once, and opposite directions cancel to 0, which lets the
    // stick decide.
    const float keys = which == 0
                           ? float(on(Key::D, Key::RightArrow)) - float(on(Key::A, Key::LeftArrow))
                           : float(on(Key::W, Key::UpArrow)) - float(on(Key::S, Key::DownArrow));
    // Keys held win over the stick.
    if (keys != 0) return keys;
    return deadZoned(which == 0 ? sticks_[0].x : sticks_[0].y);
}

float InputSystem::axisRaw(std::string_view name) const {
    if (name == "Horizontal") return rawAxis(0);
    if (name == "Vertical") return rawAxis(1);
    // This is the motion of the whole frame, so scripts should not multiply it by frame time
    // again.
    if (name == "Mouse X") return frameDelta_.x * kMouseAxisScale;
    if (name == "Mouse Y") return frameDelta_.y * kMouseAxisScale;
    reportUnknownAxis(name);
    return 0;
}

float InputSystem::axis(std::string_view name) const {
    if (name == "Horizontal") return smoothed_[0];
    if (name == "Vertical") return smoothed_[1];
    // The mouse axes are not smoothed, and unknown names are reported there.
    return axisRaw(name);
}

void InputSystem::reportUnknownAxis(std::string_view name) const {
    // Once per name: a script asking every frame would otherwise flood the log.
    for (const std::string& n : unknownAxes_)
        if (n == name) return;
    unknownAxes_.emplace_back(name);
    if (Engine::currentOrNull())
        Debug::LogError("input axis \"" + std::string(name) +
                        "\" is not set up (known: Horizontal, Vertical, Mouse X, Mouse Y)");
}

// Order 0 is the lowest in use, so input is created ahead of the other services.
PF_REGISTER_SYSTEM(InputSystem, 0);

// ---- the platform calls ----

namespace Input {
bool GetKey(Key key) {
    InputSystem* in = InputSystem::current();
    return in && in->held(key);
}
bool GetKeyDown(Key key) {
    InputSystem* in = InputSystem::current();
    return in && in->wentDown(key);
}
bool GetKeyUp(Key key) {
    InputSystem* in = InputSystem::current();
    return in && in->wentUp(key);
}
bool anyKeyDown() {
    InputSystem* in = InputSystem::current();
    return in && in->anyDown();
}
float GetAxis(std::string_view name) {
    InputSystem* in = InputSystem::current();
    return in ? in->axis(name) : 0.f;
}
float GetAxisRaw(std::string_view name) {
    InputSystem* in = InputSystem::current();
    return in ? in->axisRaw(name) : 0.f;
}
// The range test comes first and short-circuits, so a bad button number never indexes the array.
bool GetMouseButton(int button) { return button >= 0 && button <= 2 && GetKey(kMouseKeys[button]); }
bool GetMouseButtonDown(int button) {
    return button >= 0 && button <= 2 && GetKeyDown(kMouseKeys[button]);
}
bool GetMouseButtonUp(int button) {
    return button >= 0 && button <= 2 && GetKeyUp(kMouseKeys[button]);
}
Vec2 mousePosition() {
    InputSystem* in = InputSystem::current();
    return in ? in->mousePosition() : Vec2(0);
}
int touchCount() {
    InputSystem* in = InputSystem::current();
    return in ? int(in->touches().size()) : 0;
}
Touch GetTouch(int index) {
    InputSystem* in = InputSystem::current();
    // An index outside this frame's list gives a default Touch.
    if (!in || index < 0 || index >= int(in->touches().size())) return Touch{};
    return in->touches()[size_t(index)];
}
Key boundKey(Key gameKey) {
    InputSystem* in = InputSystem::current();
    // Without a service, each key counts as bound to itself.
    return in ? in->bindings().boundKey(gameKey) : gameKey;
}
std::string_view keyLabel(Key gameKey) { return KeyLabel(boundKey(gameKey)); }
Rebinding rebind(Key gameKey, Key key) {
    InputSystem* in = InputSystem::current();
    return in ? in->rebind(gameKey, key) : Rebinding{};
}
bool mayRebind(Key key) { return KeyBindings::movable(key); }
void resetBindings() {
    if (InputSystem* in = InputSystem::current()) in->resetBindings();
}
void listenForKey(bool on) {
    if (InputSystem* in = InputSystem::current()) in->listenForKey(on);
}
bool listening() {
    InputSystem* in = InputSystem::current();
    return in && in->listening();
}
Key heardKey() {
    InputSystem* in = InputSystem::current();
    return in ? in->heardKey() : Key::None;
}
InputDevice device() {
    InputSystem* in = InputSystem::current();
    return in ? in->device() : InputDevice::KeyboardMouse;
}
// Names the control for a game key on the device now in use. Touch gets an empty label; on a pad,
// LeftShift gives the right trigger's name, since it is listed before the right bumper.
std::string_view controlLabel(Key gameKey) {
    switch (device()) {
        case InputDevice::Touch:
            return {};
        case InputDevice::Gamepad:
            // The first button that works the key; the triggers before the bumpers.
            for (PadButton b : {PadButton::South, PadButton::East, PadButton::RightTrigger,
                                PadButton::LeftTrigger, PadButton::RightBumper,
                                PadButton::LeftBumper, PadButton::Start})
                if (InputSystem::padKey(b) == gameKey) return PadButtonName(b);
            return keyLabel(gameKey);  // a key no button works: the keyboard it is
        case InputDevice::KeyboardMouse:
            break;
    }
    return keyLabel(gameKey);
}
bool mouseCaptureAllowed() {
    InputSystem* in = InputSystem::current();
    // Allowed when there is no service, matching the setting's default.
    return !in || in->mouseCaptureAllowed();
}
// Lasts until the next earlyUpdate, so a game that keeps the look frozen has to call this each
// frame.
void reportLookFrozen() {
    if (InputSystem* in = InputSystem::current()) in->reportLookFrozen();
}
}  // namespace Input

}  // namespace pf
