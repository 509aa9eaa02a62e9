#include "game/levels/warehouse/TableColliderLevel3.h"

#include "game/conversation/Panels.h"
#include "game/levels/restaurant/TablePickUpBread.h"
#include "game/player/FirstPersonController.h"
#include "game/player/SmartDoor.h"
#include "game/threats/JumpscareReveal.h"
#include "platform/registry.h"

using namespace pf;
using panels::Show;

TableColliderLevel3::TableColliderLevel3() {
    auto noBurger = [this] { return !burger(); };
    auto withBurger = [this] { return burger(); };
    auto maySit = [this] { PlayerCanSit = true; };
    table = {
        // Variant 1: to the kitchen, or, with the burger made, to the seat.
        Line(1, {1}, Other, Text01).when(noBurger),
        Line(1, {1}, Other, Text04).when(withBurger).after([this] {
            PlayerCanSit = true;
            Show(SitHighlighter, true);
        }),
        Line(2, {1}, Other, Text02).when(noBurger),
        Close(2, {1}).when(withBurger).hidingSpeakers().after([this] { endingA(); }),
        Line(3, {1}, Other, Text03).after([this] {
            Show(KitchenDoorHighlighter, true);
            Show(GazHighlighter, true);
        }),
        Close(4, {1}).hidingSpeakers().after([this] { endingA(); }),
        // Variant 2: after the meal.
        Line(1, {2}, Other, Text05).after(maySit),
        Line(2, {2}, Player, Text06).after(maySit),
        Line(3, {2}, Other, Text07),
        Line(4, {2}, Player, Text08).after(maySit),
        Line(5, {2}, Other, Text09),
        Line(6, {2}, Player, Text10).after(maySit),
        Line(7, {2}, Other, Text11),
        Line(8, {2}, Player, Text12).after(maySit),
        Line(9, {2}, Other, Text13),
        Line(10, {2}, Player, Text14).after(maySit),
        Close(11, {2}).hidingSpeakers().after([this] { endingB(); }),
    };
}

// Read afresh on each call, so a burger finished between two talks changes which entries apply.
// The reference must be set, as it is used without a test.
bool TableColliderLevel3::burger() const { return _TablePickUpBread->BurgerIsCompleated; }

void TableColliderLevel3::Start() {
    // Hides everything that a later step brings on, whatever the scene was saved with.
    for (GameObject* o :
         {GazHighlighter, KitchenDoorHighlighter, JumpScareUI, TableCamGB, HollamHead, MrHollam, E,
          Subtitle, DorvyTextGB, PlayerTextGB, SitDownCollider, SitHighlighter})
        Show(o, false);
    Show(TableHighlighter, true);
    PlayerCanSit = false;
    // The seat's Start writes the same value, so it does not matter which of the two runs first.
    SpeackN = 1;
    subN = 0;
    youCanSkip = false;
}

// The fall is scaled by frame time, so the music drops at the same rate at any frame rate.
void TableColliderLevel3::Update() {
    // It stops at the first value at or below the floor and never rises again in this scene.
    if (GoLowPitch && BackGroundMusic->pitch() > kMusicFloor)
        BackGroundMusic->setPitch(BackGroundMusic->pitch() - kMusicFall * Time::deltaTime());
    // This override replaces the base's Update, so the conversation has to be driven from here.
    ConversationBeat::Update();
}

void TableColliderLevel3::dorvyConversation() { openBeat(); }

void TableColliderLevel3::onOpened() { Show(TableHighlighter, false); }

// Step 3 of the first variant is Text03, whose action lights the kitchen door and Gaz; the close
// follows at step 4.
void TableColliderLevel3::HollambyPattySelected() { jumpTo(3); }

// The close already freed the player; the kitchen door opens to him and the seat comes on.
void TableColliderLevel3::endingA() {
    // Both closes of variant 1 come here, so the seat's collider comes on with or without the
    // burger. Whether he may sit is decided by PlayerCanSit, which the first variant sets only on
    // its burger line.
    Show(SitDownCollider, true);
    FirstPersonController::SpeedM = 1;
    _SmartDoor->DoorIsLocked = false;
}

// The player stays frozen, hidden behind the table camera, until the next scene.
void TableColliderLevel3::endingB() {
    Show(SitDownCollider, false);
    FirstPersonController::SpeedM = 0;
    _SmartDoor->DoorIsLocked = true;
    Show(PlayerGB, false);
    Show(TableCamGB, true);
    GoLowPitch = true;
    Invoke(&TableColliderLevel3::StartAnimation, kBossAppears);
}

void TableColliderLevel3::StartAnimation() {
    Show(MrHollam, true);
    Invoke(&TableColliderLevel3::JumpScare, kJumpScare);
}

// The same reveal as every scare of the game, with this scare's own next scene.
void TableColliderLevel3::JumpScare() {
    // The standing figure goes before the reveal, which is handed HollamHead instead.
    Show(MrHollam, false);
    jumpscare::Reveal(*this, JumpScareUI, HollamHead, CamShake, "RestartGame");
}

// Only walking was held; the look was never slowed.
void TableColliderLevel3::RestartGame() { jumpscare::LoadNext("Warehouse2", false); }

PF_REGISTER(TableColliderLevel3, [](ClassBuilder<TableColliderLevel3>& c) {
    using T = TableColliderLevel3;
    c.group("Lines");
    c.field(PF_MEMBER(T::Text01));
    c.field(PF_MEMBER(T::Text02));
    c.field(PF_MEMBER(T::Text03));
    c.field(PF_MEMBER(T::Text04));
    c.field(PF_MEMBER(T::Text05));
    c.field(PF_MEMBER(T::Text06));
    c.field(PF_MEMBER(T::Text07));
    c.field(PF_MEMBER(T::Text08));
    c.field(PF_MEMBER(T::Text09));
    c.field(PF_MEMBER(T::Text10));
    c.field(PF_MEMBER(T::Text11));
    c.field(PF_MEMBER(T::Text12));
    c.field(PF_MEMBER(T::Text13));
    c.field(PF_MEMBER(T::Text14));
    c.group("Scene");
    c.field(PF_MEMBER(T::SitHighlighter));
    c.field(PF_MEMBER(T::TableHighlighter));
    c.field(PF_MEMBER(T::KitchenDoorHighlighter));
    c.field(PF_MEMBER(T::GazHighlighter));
    c.field(PF_MEMBER(T::JumpScareUI));
    c.field(PF_MEMBER(T::HollamHead));
    c.field(PF_MEMBER(T::TableCamGB));
    c.field(PF_MEMBER(T::PlayerGB));
    c.field(PF_MEMBER(T::MrHollam));
    c.field(PF_MEMBER(T::SitDownCollider));
    c.field(PF_MEMBER(T::BackGroundMusic));
    c.field(PF_MEMBER(T::CamShake));
    c.field(PF_MEMBER(T::_TablePickUpBread));
    c.field(PF_MEMBER(T::_SmartDoor));
    c.group("State");
    c.field(PF_MEMBER(T::PlayerCanSit));
    ConversationBeat::describeBeat(c, {.inside = "IsClose", .openStep = "dorvyConversation"});
    c.step(PF_MEMBER(T::HollambyPattySelected));
    c.step(PF_MEMBER(T::StartAnimation));
    c.step(PF_MEMBER(T::JumpScare));
    c.step(PF_MEMBER(T::RestartGame));
});
