/*
 * Registers a remark that keeps the base defaults and takes its words from the scene.
 */
#include "game/conversation/TriggerDoorManBreathing.h"

PF_REGISTER(TriggerDoorManBreathing,
            [](pf::ClassBuilder<TriggerDoorManBreathing>& c) { Remark::describeRemark(c); });
