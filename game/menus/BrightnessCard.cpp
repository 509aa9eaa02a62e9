#include "game/menus/BrightnessCard.h"

#include "platform/postfx.h"
#include "platform/prefs.h"
#include "platform/registry.h"

using namespace pf;

void BrightnessCard::Start() { show(!Brightness::Chosen()); }

void BrightnessCard::Update() {
    if (!Shown) return;
    // The symbol takes the curve the world will take, so what the player sets here is what the
    // dark rooms get.
    const float grey = Brightness::Apply(symbolGrey, Level->value());
    Symbol->color = Color{grey, grey, grey, 1};
}

void BrightnessCard::Open() { show(true); }

void BrightnessCard::Done() {
    PlayerPrefs::SetFloat(Brightness::kKey, Level->value());
    PlayerPrefs::Save();
    show(false);
}

void BrightnessCard::show(bool on) {
    if (on) {
        Level->minValue = Brightness::kMin;
        Level->maxValue = Brightness::kMax;
        Level->setValueWithoutNotify(PlayerPrefs::GetFloat(Brightness::kKey, Brightness::kDefault));
    }
    Shown = on;
    Card->SetActive(on);
    Update();
}

PF_REGISTER(BrightnessCard, [](ClassBuilder<BrightnessCard>& c) {
    using B = BrightnessCard;
    c.field(PF_MEMBER(B::Card)).field(PF_MEMBER(B::Symbol)).field(PF_MEMBER(B::Level));
    c.field(PF_MEMBER(B::symbolGrey)).range(0, 0.5f);
    c.field(PF_MEMBER(B::Shown));
    c.step(PF_MEMBER(B::Open));
    c.step(PF_MEMBER(B::Done));
});
