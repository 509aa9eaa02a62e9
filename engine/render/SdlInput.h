// SDL's keyboard, mouse and touch events into the input feed (engine/input), with the
// recorder kept in step. Mouse positions are converted from window points (origin top-left)
// to drawable pixels (origin bottom-left); touches from SDL's 0..1 window units.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "engine/input/InputSystem.h"
#include "engine/render/InputRecorder.h"

namespace pf::render {

// The game's key for an SDL key, or Key::None for keys the game has no name for.
Key KeyFromSdl(SDL_Keycode key);

class SdlInput {
  public:
    SdlInput(InputSystem& input, InputRecorder* recorder) : input_(input), recorder_(recorder) {}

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

    InputSystem& input_;
    InputRecorder* recorder_;
    int windowW_ = 1, windowH_ = 1, pixelsW_ = 1, pixelsH_ = 1;
    bool relative_ = false;
    Vec2 lastFed_{-1e9f};  // the last pointer position fed, to skip repeats
    bool notedLocked_ = false;
    std::array<SDL_FingerID, 10> fingers_{};  // SDL finger ids by slot; slot = game finger id
    std::array<bool, 10> used_{};
};

}  // namespace pf::render
