// The shared conversation panels (prompt, subtitle, speaker panels, line labels) are plain scene
// references; these show, hide and fill them, leaving an optional one that a scene left empty.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace panels {
void Show(pf::GameObject* panel, bool shown);
void Say(pf::Text* label, const std::string& line);
}  // namespace panels
