#include "game/levels/restaurant/TableCollider.h"

#include "game/conversation/Panels.h"
#include "game/cutscenes/BubbleParticles.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

namespace {
// Counterpart of the DisableMobileController call in SitDownTrigger::OnTriggerEnter. With no
// player instance it does nothing.
void showJoystick() {
    if (FirstPersonController* player = FirstPersonController::Instance.get())
        player->EnableMobileController();
}
}  // namespace

TableCollider::TableCollider() {
    table = {
        // Variant 1: the order.
        Line(1, {1}, Other, Text01).after([this] { panels::Show(PlayerWantToExitt, true); }),
        // The menu holds the talk (and the look) until an order is picked.
        Step(2, {1},
             [this] {
                 FirstPersonController::CamSpeedM = 0;
                 panels::Show(ListUI, true);
                 panels::Show(Subtitle, false);
                 panels::Show(PlayerTextGB, false);
                 IsDone = true;
             }),
        Line(3, {1}, Player, Text02).before([this] {
            FirstPersonController::CamSpeedM = 1;
            panels::Show(ListUI, false);
        }),
        Line(4, {1}, Other, Text03).after([this] { panels::Show(Highlighter, true); }),
        Close(5, {1, 2}).hidingSpeakers().after([this] {
            PlayerCanSit = true;
            panels::Show(SitDownCollider, true);
            FirstPersonController::SpeedM = 1;
        }),
        // Variant 3: after the fish.
        RepeatingLine(1, {3}, Player, Text05),
        Line(2, {3}, Other, Text06).after([this] { panels::Show(PlayerWantToExitt, false); }),
        Line(3, {3}, Player, Text07),
        Line(4, {3}, Other, Text08),
        Line(5, {3}, Other, Text09),
        Line(6, {3}, Other, Text10),
        Close(7, {3}).hidingSpeakers().after([this] {
            PlayerCanSit = false;
            panels::Show(SitDownCollider, true);
            FirstPersonController::SpeedM = 1;
            CanGoToWerehouse();
            panels::Show(DoorHighlighter, true);
        }),
    };
    // Passing Dorvane's line at 4 gives the stick back (in the order talk, as it closes).
    leaving(4, [] { showJoystick(); });
}

void TableCollider::Start() {
    panels::Show(TableHighlighter, true);
    panels::Show(DoorHighlighter, false);
    panels::Show(Highlighter, false);
    panels::Show(PlayerWantToExitt, false);
    // Used without a null check here and in onOpened, so the scene has to set _BubbleParticles.
    _BubbleParticles->TriggerBubbles();
    // The back door and, below, the seat start hidden. The close of the order talk shows the seat,
    // and CanGoToWerehouse shows the door.
    panels::Show(WarehouseTrigger, false);
    PlayerCanSit = false;
    panels::Show(ListUI, false);
    panels::Show(E, false);
    DoNothing = false;
    SpeackN = 1;
    subN = 0;
    panels::Show(Subtitle, false);
    panels::Show(DorvyTextGB, false);
    panels::Show(PlayerTextGB, false);
    youCanSkip = false;
    panels::Show(SitDownCollider, false);
}

void TableCollider::Update() {
    // The order menu and the on-screen controls need a free cursor all through the level.
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
    // Must come before the base Update, which handles the talk for the same key press. Variant 2
    // has a single entry in the table, the close at step 5, so a talk opened there would have no
    // line to speak.
    if (Input::GetKeyDown(Key::E)) settleVariant();
    ConversationBeat::Update();
}

// Variant 2 only carries the counter from 1 to 3 while the player stands up; a stand-up short
// enough to stop there leaves the counter with nothing to say, and the story would end at the
// seat. Opened in variant 2, the counter tells the last talk.
void TableCollider::settleVariant() {
    // Update calls this on each press of E, wherever the player is, so mayOpen keeps a press
    // elsewhere from moving the variant.
    if (SpeackN == 2 && mayOpen()) SpeackN = 3;
}

void TableCollider::startInteracting() {
    settleVariant();
    openBeat();
}

// The bubbles and the counter's light go out as a talk opens, and this class does not bring them
// back for the second one.
void TableCollider::onOpened() {
    panels::Show(&_BubbleParticles->gameObject(), false);
    panels::Show(Particel, false);
    panels::Show(TableHighlighter, false);
}

// Moves the talk on from the menu at step 2, which has no line of its own; the hook on step 3 then
// hides the menu and frees the look.
void TableCollider::HollambyPattySelected() { jumpTo(3); }

void TableCollider::enableskip() {
    Debug::Log("eable skip");
    skipit();
}

// Run by the last close and also registered as a step. It opens the way but leaves DoorHighlighter
// to the caller.
void TableCollider::CanGoToWerehouse() {
    showJoystick();
    panels::Show(WarehouseTrigger, true);
}

void TableCollider::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) Debug::Log("PlayerInside");
    ConversationBeat::OnTriggerEnter(other);
}

PF_REGISTER(TableCollider, [](ClassBuilder<TableCollider>& c) {
    c.group("Lines");
    c.field(PF_MEMBER(TableCollider::Text01));
    c.field(PF_MEMBER(TableCollider::Text02));
    c.field(PF_MEMBER(TableCollider::Text03));
    c.field(PF_MEMBER(TableCollider::Text05));
    c.field(PF_MEMBER(TableCollider::Text06));
    c.field(PF_MEMBER(TableCollider::Text07));
    c.field(PF_MEMBER(TableCollider::Text08));
    c.field(PF_MEMBER(TableCollider::Text09));
    c.field(PF_MEMBER(TableCollider::Text10));
    c.group("Scene");
    c.field(PF_MEMBER(TableCollider::Highlighter));
    c.field(PF_MEMBER(TableCollider::DoorHighlighter));
    c.field(PF_MEMBER(TableCollider::TableHighlighter));
    c.field(PF_MEMBER(TableCollider::PlayerWantToExitt));
    c.field(PF_MEMBER(TableCollider::Particel));
    c.field(PF_MEMBER(TableCollider::_BubbleParticles));
    c.field(PF_MEMBER(TableCollider::WarehouseTrigger));
    c.field(PF_MEMBER(TableCollider::ListUI));
    c.field(PF_MEMBER(TableCollider::SitDownCollider));
    c.group("State");
    c.field(PF_MEMBER(TableCollider::DoNothing));
    c.field(PF_MEMBER(TableCollider::PlayerCanSit));
    ConversationBeat::describeBeat(
        c, {.inside = "IsClose", .skipRequest = "skipme", .skipStep = nullptr});
    c.step(PF_MEMBER(TableCollider::startInteracting));
    c.step(PF_MEMBER(TableCollider::HollambyPattySelected));
    c.step(PF_MEMBER(TableCollider::enableskip));
    c.step(PF_MEMBER(TableCollider::CanGoToWerehouse));
});
