// A fade-out screen that removes itself when its animation reaches the end.
#pragma once

#include "platform/engine.h"

class StartFadeOutScreenAndDestroy : public pf::Behaviour {
  public:
    void DestroObject();
};
