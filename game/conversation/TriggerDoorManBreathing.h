// The player's remark at the door behind which someone is breathing.
#pragma once

#include "game/conversation/Remark.h"

class TriggerDoorManBreathing : public Remark {};
