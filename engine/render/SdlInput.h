// SDL's keyboard, mouse, touch and game-controller events into the input feed (engine/input),
// with the recorder kept in step. Controllers come and go at any time (hot-plug): each one
// plugged in is opened, and one pulled out lets go of all the pad held. Mouse positions are
// converted from window points (origin top-left) to drawable pixels (origin bottom-left); touches
// from SDL's 0..1 window units.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/render/InputRecorder.h"

namespace pf::render {

// The game's key for an SDL key, or Key::None for keys the game has no name for.
Key KeyFromSdl(SDL_Keycode key);

class SdlInput {
  public:
    SdlInput(InputSystem& input, InputRecorder* recorder) : input_(input), recorder_(recorder) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Window size in points and drawable size in pixels (they differ on high-DPI screens).
    void setGeometry(int windowW, int windowH, int pixelsW, int pixelsH);
    // Feeds one event; false when it was not input (window events, quit, ...).
    bool handle(const SDL_Event& event);
    // Cursor locked by the game: the mouse reports motion only.
    void setRelative(bool on) { relative_ = on; }
    void releaseAll();

  private:
    Vec2 mousePixels(int x, int y) const;
    Vec2 touchPixels(float x, float y) const;
    int fingerSlot(SDL_FingerID id, bool allocate);
    void move(Vec2 pixels);
    void onKey(const SDL_KeyboardEvent& e, bool down);
    void onMouseMotion(const SDL_MouseMotionEvent& e);
    void onMouseButton(const SDL_MouseButtonEvent& e, bool down);
    void onFinger(const SDL_TouchFingerEvent& e, Uint32 type);  // down, motion or up
    void padAdded(int deviceIndex);
    void padRemoved(SDL_JoystickID id);
    void padButton(PadButton b, bool down);
    void padAxis(SDL_GameControllerAxis axis, float value);  // value -1..1

    InputSystem& input_;
    InputRecorder* recorder_;
    int windowW_ = 1, windowH_ = 1, pixelsW_ = 1, pixelsH_ = 1;
    bool relative_ = false;
    Vec2 lastFed_{-1e9f};  // the last pointer position fed, to skip repeats
    bool notedLocked_ = false;
    std::array<SDL_FingerID, 10> fingers_{};  // SDL finger ids by slot; slot = game finger id
    std::array<bool, 10> used_{};
    std::vector<SDL_GameController*> pads_;
    Vec2 sticks_[2] = {Vec2(0), Vec2(0)};  // as last fed, in hundredths
    bool triggers_[2] = {false, false};    // left, right: pulled past half way
};

}  // namespace pf::render
