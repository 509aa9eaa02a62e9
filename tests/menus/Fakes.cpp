#include "tests/menus/Menus.h"

using namespace pf;

PF_REGISTER(FakeAnimator, [](ClassBuilder<FakeAnimator>& c) { c.implements<Animator>(); });
PF_REGISTER(LevelAudioSource,
            [](ClassBuilder<LevelAudioSource>& c) { c.implements<AudioSource>(); });
PF_REGISTER(Bell, [](ClassBuilder<Bell>& c) { c.step("Ring", &Bell::Ring); });
