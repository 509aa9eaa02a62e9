#include "game/cutscenes/SmashSoundWithAnimation.h"

#include "platform/registry.h"

using namespace pf;

void SmashSoundWithAnimation::Bang() { BangSound->Play(); }

PF_REGISTER(SmashSoundWithAnimation, [](ClassBuilder<SmashSoundWithAnimation>& c) {
    c.field(PF_MEMBER(SmashSoundWithAnimation::BangSound));
    c.step(PF_MEMBER(SmashSoundWithAnimation::Bang));
});
