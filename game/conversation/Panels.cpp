#include "game/conversation/Panels.h"

#include "game/conversation/SpeakerPanel.h"
#include "game/player/InputHint.h"

namespace panels {

namespace {
// The speaker panels beside this one go: the newest speaker has the subtitle to itself.
void hideOtherSpeakers(pf::GameObject& panel) {
    pf::Transform* parent = panel.transform().parent();
    // Only children of the same parent are searched, and an unmarked panel hides nothing, so
    // showing the subtitle itself leaves the speakers inside it alone.
    if (!parent || !panel.GetComponent<SpeakerPanel>()) return;
    for (pf::Transform* child : parent->children()) {
        pf::GameObject& other = child->gameObject();
        if (&other != &panel && other.activeSelf() && other.GetComponent<SpeakerPanel>())
            other.SetActive(false);
    }
}
}  // namespace

void Show(pf::GameObject* panel, bool shown) {
    if (!panel) return;
    // This runs only when a panel is turned on; hiding one never brings another back.
    if (shown) hideOtherSpeakers(*panel);
    panel->SetActive(shown);
}

void Say(pf::Text* label, const std::string& line) {
    if (label) label->text = line;
}

void SayAsPlayer(const std::string& line, pf::GameObject* subtitle, pf::GameObject* playerPanel,
                 pf::Text* label, pf::GameObject* otherPanel, pf::GameObject* prompt) {
    Show(otherPanel, false);
    Show(prompt, false);
    Show(subtitle, true);
    Show(playerPanel, true);
    Say(label, line);
}

bool Arrive(pf::Collider& other, bool allowed, bool& inside, pf::GameObject* prompt,
            std::string_view action) {
    // A refused entry leaves the inside flag and the prompt exactly as they were.
    if (!other.CompareTag("Player") || !allowed) return false;
    InputHint::Offer(prompt, action);
    inside = true;
    return true;
}

bool Leave(pf::Collider& other, bool& inside, pf::GameObject* prompt) {
    if (!other.CompareTag("Player")) return false;
    inside = false;
    Show(prompt, false);
    return true;
}

}  // namespace panels
