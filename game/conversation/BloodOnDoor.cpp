#include "game/conversation/BloodOnDoor.h"

PF_REGISTER(BloodOnDoor, [](pf::ClassBuilder<BloodOnDoor>& c) { Remark::describeRemark(c); });
