#include "game/conversation/DialogueText.h"

#include "game/conversation/DialogueFile.h"
#include "platform/registry.h"

using namespace pf;

void DialogueText::Awake() {
    std::string error = apply();
    if (!error.empty()) Debug::LogError(error);
}

std::string DialogueText::apply() { return run(true); }

std::string DialogueText::verify() { return run(false); }

std::string DialogueText::run(bool write) {
    std::string where = gameObject().path() + ": DialogueText: ";
    DialogueFile dialogue;
    std::string error;
    if (!dialogue.load(file, error)) return where + error;
    const DialogueFile::Section* lines = dialogue.section(section);
    if (!lines) return where + "content/dialogue/" + file + ".txt has no section [" + section + "]";
    for (const auto& [key, text] : *lines) {
        bool used = false;
        for (const auto& component : gameObject().components()) {
            if (component.get() == this || !component->alive()) continue;
            std::string* field = component->textField(key);
            if (!field) continue;
            if (write) *field = text;
            used = true;
        }
        if (!used)
            return where + "no script on this object has a text field " + key +
                   " (content/dialogue/" + file + ".txt [" + section + "])";
    }
    return {};
}

PF_REGISTER(DialogueText, [](ClassBuilder<DialogueText>& c) {
    c.field(PF_MEMBER(DialogueText::file));
    c.field(PF_MEMBER(DialogueText::section));
    c.single();
    c.check([](DialogueText& d) { return d.verify(); });
});
