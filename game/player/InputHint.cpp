#include "game/player/InputHint.h"

#include "platform/registry.h"

using namespace pf;

namespace {
void replaceAll(std::string& s, std::string_view what, std::string_view with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

// Blanks left by an empty part go: "E  " reads "E".
void trim(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t lead = s.find_first_not_of(' ');
    s.erase(0, lead == std::string::npos ? s.size() : lead);
}
}  // namespace

void InputHint::Offer(GameObject* prompt, std::string_view action) {
    if (!prompt) return;
    if (auto* hint = prompt->GetComponent<InputHint>()) {
        hint->action = action;
        hint->refresh();  // right in the frame it shows, whatever order the steps run in
    }
    prompt->SetActive(true);
}

void InputHint::keep(const void* zone, bool offering, const std::string& word) {
    ZoneWord* mine = nullptr;
    for (ZoneWord& o : offers_)
        if (o.zone == zone) mine = &o;
    if (!mine) mine = &offers_.emplace_back(ZoneWord{zone, &word, 0, false});
    if (offering && !mine->on) mine->since = ++offerCount_;
    mine->on = offering;
    mine->action = &word;
    const ZoneWord* newest = nullptr;
    for (const ZoneWord& o : offers_)
        if (o.on && (!newest || o.since > newest->since)) newest = &o;
    GameObject& prompt = gameObject();
    if (!newest) {
        if (prompt.activeSelf()) prompt.SetActive(false);
        return;
    }
    if (action != *newest->action) {
        action = *newest->action;
        if (prompt.activeSelf()) refresh();
    }
    if (!prompt.activeSelf()) prompt.SetActive(true);  // worded as it shows
}

std::string InputHint::wording(InputDevice device) const {
    std::string s;
    wordInto(s, device);
    return s;
}

void InputHint::wordInto(std::string& s, InputDevice device) const {
    const bool touch = device == InputDevice::Touch;
    // Template and action in the player's language; the control keeps its own name.
    s = Language::Show(touch ? touchText : text);
    // Touch names no control; a touch prompt with nothing to say keeps the key's name.
    std::string_view control = Input::controlLabel(shownKeyFor(device));
    if (touch) control = {};
    replaceAll(s, "{key}", control);
    replaceAll(s, "{action}", Language::Show(action));
    trim(s);
    if (s.empty()) s = Input::keyLabel(key);
}

Key InputHint::shownKeyFor(InputDevice device) const {
    return device == InputDevice::Gamepad && padKey != Key::None ? padKey : key;
}

void InputHint::OnEnable() { refresh(); }

void InputHint::LateUpdate() {
    // Written only when something it depends on changed: the frame stays allocation-free.
    const InputDevice device = Input::device();
    if (shown_ && device == shownFor_ && action == shownAction_ &&
        Input::controlLabel(shownKeyFor(device)) == shownKey_ &&
        Language::Current() == shownLanguage_)
        return;
    refresh();
}

void InputHint::refresh() {
    if (!label) return;
    shownFor_ = Input::device();
    shownAction_ = action;
    shownKey_ = Input::controlLabel(shownKeyFor(shownFor_));
    shownLanguage_ = Language::Current();
    shown_ = true;
    // Made in a kept buffer and copied into the label's own: a prompt shown again (every
    // conversation line) allocates nothing once both have grown to its wording.
    wordInto(words_, shownFor_);
    label->text = words_;
    label->translated = true;
}

PF_REGISTER(InputHint, [](ClassBuilder<InputHint>& c) {
    c.field(PF_MEMBER(InputHint::label));
    c.field(PF_MEMBER(InputHint::key));
    c.field(PF_MEMBER(InputHint::padKey));
    c.field(PF_MEMBER(InputHint::text));
    c.field(PF_MEMBER(InputHint::touchText));
    c.field(PF_MEMBER(InputHint::action));
});
