/*
 * Gives events one step, Bang, which plays whatever source the scene has set in BangSound.
 */
#include "game/cutscenes/SmashSoundWithAnimation.h"

#include "platform/registry.h"

using namespace pf;

void SmashSoundWithAnimation::Bang() { BangSound->Play(); }

PF_REGISTER(SmashSoundWithAnimation, [](ClassBuilder<SmashSoundWithAnimation>& c) {
    c.field("BangSound", &SmashSoundWithAnimation::BangSound);
    c.step("Bang", &SmashSoundWithAnimation::Bang);
});
