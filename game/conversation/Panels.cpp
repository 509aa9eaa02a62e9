#include "game/conversation/Panels.h"

namespace panels {

void Show(pf::GameObject* panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

void Say(pf::Text* label, const std::string& line) {
    if (label) label->text = line;
}

}  // namespace panels
