#include "tests/menus/Menus.h"

using namespace pf;

PF_REGISTER(FlagAnimator, [](ClassBuilder<FlagAnimator>&) {});
PF_REGISTER(SoundRecorder, [](ClassBuilder<SoundRecorder>&) {});
PF_REGISTER(Bell, [](ClassBuilder<Bell>& c) { c.step(PF_MEMBER(Bell::Ring)); });
