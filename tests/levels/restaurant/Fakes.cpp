#include "tests/levels/restaurant/Restaurant.h"

PF_REGISTER(FakeCollider, [](pf::ClassBuilder<FakeCollider>&) {});
PF_REGISTER(ArrivalProbe, [](pf::ClassBuilder<ArrivalProbe>&) {});
