// The player's remark at the bloodied door.
#pragma once

#include "game/conversation/Remark.h"

class BloodOnDoor : public Remark {};
