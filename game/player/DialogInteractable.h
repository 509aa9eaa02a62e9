// The focusable object of the levels: outline on focus, info panel faded in and out, and a
// log line when used.
#pragma once

#include "game/player/Interactable.h"

class DialogInteractable : public Interactable {
  public:
    bool canvasGroupFaded = false;  // the panel was last asked to fade out

    // The fade-in and the fade-out started last by any dialogue object; shared by all of them
    // and kept across scene loads (a handle to a finished or unloaded fade stops nothing).
    static inline pf::RoutineHandle cr1;
    static inline pf::RoutineHandle cr2;

    void OnFocus() override;
    void OnInteract() override;
    void OnBlur() override;
};
