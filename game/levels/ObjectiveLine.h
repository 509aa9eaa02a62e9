// The optional objective line: a short reminder of what the story wants next ("Order at the
// counter", "Take a seat", "Leave by the back door", ...), read from the story scripts' own
// flags each frame, so it can never disagree with them. Off until the player turns it on in the
// settings; hidden while the player is held still (a talk, a seat, a scare). A scene points it
// at the scripts of its beats; the lines are content (content/dialogue/<file>.txt, by key) and
// are shown in the language chosen in the settings.
#pragma once

#include <string>
#include <string_view>

#include "game/conversation/DialogueFile.h"
#include "platform/engine.h"

class TableCollider;
class SitDownTrigger;
class PattyPickUp;
class KitchenTableGaz;
class TablePickUpBread;
class SitDownTriggerLevel3;
class PickUpTool;
class Thankyou;

class ObjectiveLine : public pf::Behaviour {
  public:
    std::string file = "objectives";
    float fontScale = 0.035f;  // of the screen height
    // The beats of the scene (all optional; a scene sets those it has).
    TableCollider* counter = nullptr;
    SitDownTrigger* seat = nullptr;
    PattyPickUp* patty = nullptr;
    KitchenTableGaz* stove = nullptr;
    TablePickUpBread* bread = nullptr;
    SitDownTriggerLevel3* table = nullptr;
    PickUpTool* tool = nullptr;
    Thankyou* captive = nullptr;

    void Awake() override;
    void Start() override;
    void OnGUI() override;

    // The key of the objective the story's flags give now ("" = none), whether shown or not.
    std::string_view objective() const;
    // What the line shows now ("" when off, hidden or without an objective).
    std::string_view shown() const;

    std::string verify() const;  // "" or what is wrong with the content

  private:
    DialogueFile lines_;
};
