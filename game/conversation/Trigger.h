// A plain presence zone: room hiding, the corridor crab and the computer room read its IsInside.
#pragma once

#include "game/conversation/PresenceZone.h"

class Trigger : public PresenceZone {};
