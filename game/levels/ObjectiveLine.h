// The optional objective line: a short reminder of what the story wants next ("Order at the
// counter", "Take a seat", "Leave by the back door", ...), read from the story scripts' own
// flags each frame, so it can never disagree with them. As the game comes it shows for a few
// seconds whenever the objective changes (arriving in a scene too), and again when asked for (a
// key, or the small icon top left on a touch screen) or when the player has stood still for a
// while; the settings can show it always or never. Hidden while the player is held still (a
// talk, a seat, a scare): what changed meanwhile shows once the player is free. A scene points
// it at the scripts of its beats; the lines are content (content/dialogue/<file>.txt, by key)
// and are shown in the language chosen in the settings.
#pragma once

#include <string>
#include <string_view>

#include "game/conversation/DialogueFile.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

class TableCollider;
class SitDownTrigger;
class PattyPickUp;
class KitchenTableGaz;
class TablePickUpBread;
class SitDownTriggerLevel3;
class TableColliderLevel3;
class PickUpTool;
class Thankyou;

class ObjectiveLine : public pf::Behaviour {
  public:
    std::string file = "objectives";
    float fontScale = 0.035f;  // of the screen height
    float showSeconds = 5;     // fully shown after a change or a request
    float fadeSeconds = 1.5f;  // then fades out over this
    float stillSeconds = 20;   // standing still this long shows it again
    pf::Key showKey = pf::Key::Tab;
    // The beats of the scene (all optional; a scene sets those it has).
    TableCollider* counter = nullptr;
    SitDownTrigger* seat = nullptr;
    PattyPickUp* patty = nullptr;
    KitchenTableGaz* stove = nullptr;
    TablePickUpBread* bread = nullptr;
    SitDownTriggerLevel3* table = nullptr;
    TableColliderLevel3* talk = nullptr;  // Dorvane's table talk, which opens the kitchen
    PickUpTool* tool = nullptr;
    Thankyou* captive = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    void ShowObjective();  // shows it again now, as the key and the touch icon do

    // The key of the objective the story's flags give now ("" = none), whether shown or not.
    std::string_view objective() const;
    // What the line shows now ("" when off, hidden, faded or without an objective).
    std::string_view shown() const;
    float alpha() const;  // how much of it shows, 0..1

    std::string verify() const;  // "" or what is wrong with the content

  private:
    bool held() const;  // the player is held still: nothing shows
    pf::Rect iconRect() const;
    DialogueFile lines_;
    std::string lastObjective_;
    bool pending_ = true;    // shows as soon as the player is free
    float shownAt_ = -1e9f;  // game time the current showing began
    float stillFor_ = 0;     // seconds the player has not moved
    pf::Vec3 lastPosition_{0};
    bool havePosition_ = false;
};
