#include "game/conversation/HighlightUntilTalk.h"

#include "platform/registry.h"

// A running talk has its cursor off 0; the highlight is only lit between talks.
void HighlightUntilTalk::Update() {
    if (Talk->subN != 0) gameObject().SetActive(false);
}

PF_REGISTER(HighlightUntilTalk, [](pf::ClassBuilder<HighlightUntilTalk>& c) {
    c.field(PF_MEMBER(HighlightUntilTalk::Talk));
});
