#include "game/cutscenes/StartFadeOutScreenAndDestroy.h"

#include "platform/registry.h"

using namespace pf;

void StartFadeOutScreenAndDestroy::DestroObject() { Destroy(&gameObject()); }

PF_REGISTER(StartFadeOutScreenAndDestroy, [](ClassBuilder<StartFadeOutScreenAndDestroy>& c) {
    c.step(PF_MEMBER(StartFadeOutScreenAndDestroy::DestroObject));
});
