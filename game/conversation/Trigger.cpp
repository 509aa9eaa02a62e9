#include "game/conversation/Trigger.h"

// No prompt, no link: only IsInside.
PF_REGISTER(Trigger, [](pf::ClassBuilder<Trigger>& c) { PresenceZone::describeZone(c, false); });
