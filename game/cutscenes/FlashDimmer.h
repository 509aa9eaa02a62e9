// A full-screen white-out (a scare's flash, the gunshot's) kept dim when the player asked for
// fewer flashes: its picture never shows brighter than a faint veil, however its animation
// fades it. Without that choice it does nothing.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class FlashDimmer : public pf::Behaviour {
  public:
    pf::Graphic* Flash = nullptr;  // the picture; the one on this object when left empty

    void Awake() override;
    void OnEnable() override;
    // After the animations of the frame have set the picture's alpha.
    void LateUpdate() override;

  private:
    void dim();
};
