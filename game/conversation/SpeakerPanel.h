// Marks a speaker's panel inside the subtitle. Panels share the subtitle's place, so one speaker
// shows at a time: showing a marked panel hides the other marked panels beside it. A line left
// behind by an earlier remark (its panel still switched on under a hidden subtitle) then never
// comes back under the next speaker's line.
#pragma once

#include "platform/engine.h"

class SpeakerPanel : public pf::Behaviour {};
