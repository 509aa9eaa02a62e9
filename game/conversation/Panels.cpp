#include "game/conversation/Panels.h"

#include <memory>
#include <vector>

#include "game/conversation/SpeakerPanel.h"
#include "game/player/InputHint.h"

namespace panels {

namespace {
// The speaker panels beside this one go: the newest speaker has the subtitle to itself.
void hideOtherSpeakers(pf::GameObject& panel) {
    pf::Transform* parent = panel.transform().parent();
    if (!parent || !panel.GetComponent<SpeakerPanel>()) return;
    for (pf::Transform* child : parent->children()) {
        pf::GameObject& other = child->gameObject();
        if (&other != &panel && other.activeSelf() && other.GetComponent<SpeakerPanel>())
            other.SetActive(false);
    }
}

// Which zone last offered each shared prompt (its `inside` flag). Zones that share one prompt
// hand it over: the cell's volume switched off as the thanks' volume takes the player in must
// not hide the prompt the thanks just offered. Kept only while the prompt lives.
struct Offer {
    std::weak_ptr<pf::Life> life;
    pf::GameObject* prompt = nullptr;
    const bool* inside = nullptr;
};
std::vector<Offer>& offers() {
    static std::vector<Offer> all;
    return all;
}
Offer* offerOf(pf::GameObject* prompt) {
    auto& all = offers();
    for (size_t i = 0; i < all.size();) {
        auto life = all[i].life.lock();
        if (!life || !life->alive) {
            all.erase(all.begin() + long(i));
            continue;
        }
        if (all[i].prompt == prompt) return &all[i];
        ++i;
    }
    return nullptr;
}
}  // namespace

void Show(pf::GameObject* panel, bool shown) {
    if (!panel) return;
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
    if (!other.CompareTag("Player") || !allowed) return false;
    InputHint::Offer(prompt, action);
    inside = true;
    if (prompt) {
        if (Offer* o = offerOf(prompt))
            o->inside = &inside;
        else
            offers().push_back({prompt->life(), prompt, &inside});
    }
    return true;
}

bool Leave(pf::Collider& other, bool onlyPlayer, bool& inside, pf::GameObject* prompt) {
    if (onlyPlayer && !other.CompareTag("Player")) return false;
    inside = false;
    const Offer* o = prompt ? offerOf(prompt) : nullptr;
    if (!o || o->inside == &inside || !*o->inside) Show(prompt, false);
    return true;
}

}  // namespace panels
