// A plain presence zone in front of a door; nothing reads it (room hiding's door volumes are
// Trigger objects), it is kept so the scenes that hold one load.
#pragma once

#include "game/conversation/PresenceZone.h"

class DoorOptTrigger : public PresenceZone {};
