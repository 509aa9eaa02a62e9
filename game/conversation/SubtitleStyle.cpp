#include "game/conversation/SubtitleStyle.h"

#include <cmath>

#include "game/player/Accessibility.h"
#include "platform/registry.h"

using namespace pf;

void SubtitleStyle::Awake() {
    sizes_.clear();
    for (Text* t : Texts) sizes_.push_back(t->fontSize);
    alpha_ = Background->color.a;
    Apply();
}

void SubtitleStyle::LateUpdate() {
    if (applied_ != Accessibility::revision) Apply();
}

void SubtitleStyle::Apply() {
    applied_ = Accessibility::revision;
    float scale = Accessibility::SubtitleScale();
    for (size_t i = 0; i < Texts.size() && i < sizes_.size(); ++i)
        Texts[i]->fontSize = int(std::lround(float(sizes_[i]) * scale));
    // A negative choice keeps the scene's opacity; 0 counts as a choice and makes the background
    // fully transparent.
    Background->color.a =
        Accessibility::subtitleBackground >= 0 ? Accessibility::subtitleBackground : alpha_;
}

PF_REGISTER(SubtitleStyle, [](ClassBuilder<SubtitleStyle>& c) {
    c.field(PF_MEMBER(SubtitleStyle::Background));
    c.field(PF_MEMBER(SubtitleStyle::Texts));
    c.step(PF_MEMBER(SubtitleStyle::Apply));
});
