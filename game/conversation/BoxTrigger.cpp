#include "game/conversation/BoxTrigger.h"

PF_REGISTER(BoxTrigger, [](pf::ClassBuilder<BoxTrigger>& c) { Remark::describeRemark(c); });
