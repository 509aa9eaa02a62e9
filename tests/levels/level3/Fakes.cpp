#include "tests/levels/level3/Level3.h"

PF_REGISTER(FakeCollider, [](pf::ClassBuilder<FakeCollider>&) {});
PF_REGISTER(ArrivalProbe, [](pf::ClassBuilder<ArrivalProbe>&) {});
PF_REGISTER(CountingSource, [](pf::ClassBuilder<CountingSource>&) {});
PF_REGISTER(FlagAnimator, [](pf::ClassBuilder<FlagAnimator>&) {});
