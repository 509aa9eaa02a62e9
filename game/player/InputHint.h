// A prompt or hint that names the control for the device in use: "E  Talk" at the keyboard,
// "A  Talk" with a controller, "Talk" on a touch screen, where the prompt itself is tapped.
// The words are content: `text` for a keyboard or controller, with {key} standing for the
// control's name and {action} for what the prompt does now, and `touchText` for a touch
// screen. The script that shows a prompt says what it does (Offer); a hint keeps its words.
// Template and action are shown in the language chosen in the settings.
//
//   { "type": "InputHint", "label": "~/E/Label", "key": "E" }
//   { "type": "InputHint", "label": "~/Subtitle/SpaceToSkip", "key": "Space",
//     "text": "{key} to continue", "touchText": "Tap to continue" }
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

class InputHint : public pf::Behaviour {
  public:
    pf::Text* label = nullptr;  // where the words go
    pf::Key key = pf::Key::E;   // the game key the hint stands for
    // The game key named with a controller, where another works the same (a skip takes Space
    // or E, and A, which works E, is the controller's continue); None: `key`.
    pf::Key padKey = pf::Key::None;
    std::string text = "{key}  {action}";
    std::string touchText = "{action}";
    std::string action;  // what the prompt does now ("Talk"); empty for a plain key prompt

    // Shows `prompt` and, if it carries a hint, tells it what it does now.
    static void Offer(pf::GameObject* prompt, std::string_view action);
    // A zone's word on this prompt: whether it offers it now, and what it does. The prompt
    // shows while a zone offers it, worded by the one that came to offer it last.
    void keep(const void* zone, bool offering, const std::string& action);

    void OnEnable() override;  // right as it shows, before anything draws it
    void LateUpdate() override;

    // The words for a device: the template filled in. Without an action, "{key}  {action}"
    // reads as the key alone and a touch prompt without words keeps the key's name.
    std::string wording(pf::InputDevice device) const;
    void wordInto(std::string& out, pf::InputDevice device) const;

  private:
    struct ZoneWord {
        const void* zone;
        const std::string* action;  // the zone's own word, read only while it offers
        unsigned since;             // when it came to offer
        bool on;
    };
    void refresh();
    pf::Key shownKeyFor(pf::InputDevice device) const;
    std::vector<ZoneWord> offers_;  // every zone that has said a word on this prompt
    unsigned offerCount_ = 0;
    pf::InputDevice shownFor_ = pf::InputDevice::KeyboardMouse;
    std::string shownAction_, shownKey_, shownLanguage_;
    std::string words_;  // the wording being made, kept so a prompt shown again allocates nothing
    bool shown_ = false;
};
