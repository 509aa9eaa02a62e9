#include "tests/levels/warehouse/Warehouse.h"

PF_REGISTER(FakeCollider, [](pf::ClassBuilder<FakeCollider>&) {});
PF_REGISTER(ArrivalProbe, [](pf::ClassBuilder<ArrivalProbe>&) {});
PF_REGISTER(CountingSource, [](pf::ClassBuilder<CountingSource>&) {});
