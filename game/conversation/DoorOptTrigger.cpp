#include "game/conversation/DoorOptTrigger.h"

// No prompt, no link: only IsInside.
PF_REGISTER(DoorOptTrigger,
            [](pf::ClassBuilder<DoorOptTrigger>& c) { PresenceZone::describeZone(c, false); });
