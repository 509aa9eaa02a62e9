// What the player's hands did, as the desktop fed it to the game, for a recording of the
// session. The runner writes it as an input script (app/runner/ScriptRecorder.h), so `--script`
// replays the session headless to the same state. Positions arrive in viewport units, already
// rounded to what the script's text reads back as (engine/input/ViewportText.h).
#pragma once

#include <string>

#include "engine/input/ViewportText.h"
#include "platform/input.h"

namespace pf::render {

class InputRecorder {
  public:
    virtual ~InputRecorder() = default;

    virtual void keyDown(Key key) = 0;
    virtual void keyUp(Key key) = 0;
    virtual void pointerMove(Vec2 viewport) = 0;
    virtual void pointerDown(int button) = 0;
    virtual void pointerUp(int button) = 0;
    virtual void touchDown(int finger, Vec2 viewport) = 0;
    virtual void touchMove(int finger, Vec2 viewport) = 0;
    virtual void touchUp(int finger) = 0;
    virtual void padButtonDown(PadButton button) = 0;
    virtual void padButtonUp(PadButton button) = 0;
    virtual void padStick(PadStick stick, Vec2 push) = 0;  // already rounded to hundredths
    virtual void note(const std::string& comment) = 0;     // what a script cannot say
    virtual void releaseAll() = 0;                         // lets go of whatever is held
};

}  // namespace pf::render
