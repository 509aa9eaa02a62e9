/*
 * Registers the fake collider, animator and sound, adding no named steps.
 */
#include "tests/cutscenes/Cutscenes.h"

PF_REGISTER(FakeCollider, [](pf::ClassBuilder<FakeCollider>&) {});
PF_REGISTER(FlagAnimator, [](pf::ClassBuilder<FlagAnimator>&) {});
PF_REGISTER(SoundRecorder, [](pf::ClassBuilder<SoundRecorder>&) {});
