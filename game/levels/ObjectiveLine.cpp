#include "game/levels/ObjectiveLine.h"

#include <algorithm>

#include "game/levels/restaurant/KitchenTableGaz.h"
#include "game/levels/restaurant/PattyPickUp.h"
#include "game/levels/restaurant/SitDownTrigger.h"
#include "game/levels/restaurant/TableCollider.h"
#include "game/levels/restaurant/TablePickUpBread.h"
#include "game/levels/warehouse/PickUpTool.h"
#include "game/levels/warehouse/SitDownTriggerLevel3.h"
#include "game/levels/warehouse/TableColliderLevel3.h"
#include "game/levels/warehouse/Thankyou.h"
#include "game/menus/SettingsManager.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/ui.h"

using namespace pf;

namespace {
// Every key the line can give; the content file must have them all.
constexpr std::string_view kKeys[] = {
    "Order", "Sit",    "TellDorvane", "BackDoor", "FindPatty",  "TakePatty",  "SeeDorvane",
    "Cook",  "Burger", "Eat",         "FindTool", "FreeGrivel", "ReturnTool", "ExitDoor"};
}  // namespace

void ObjectiveLine::Awake() {
    std::string error;
    if (!lines_.load(file, error))
        Debug::LogError(gameObject().path() + ": ObjectiveLine: " + error);
}

// A scene without the settings screen still follows the stored choice.
void ObjectiveLine::Start() { SettingsManager::Objectives = SettingsManager::ReadObjectives(); }

bool ObjectiveLine::held() const { return FirstPersonController::SpeedM < 1; }

void ObjectiveLine::ShowObjective() { pending_ = true; }

void ObjectiveLine::Update() {
    // A new objective (the scene's first one too) shows once the player is free to read it.
    std::string_view key = objective();
    if (key != lastObjective_) {
        lastObjective_ = key;
        pending_ = !key.empty();
    }
    if (Input::GetKeyDown(showKey)) pending_ = true;
    if (Application::isMobilePlatform() && Input::GetMouseButtonDown(0) &&
        iconRect().Contains(Input::mousePosition()))
        pending_ = true;

    // A player who has stood still a while may have lost the thread.
    FirstPersonController* player = FirstPersonController::Instance.get();
    if (player && !held()) {
        Vec3 at = player->transform().position();
        if (havePosition_ && glm::length(at - lastPosition_) < 0.01f)
            stillFor_ += Time::deltaTime();
        else
            stillFor_ = 0;
        lastPosition_ = at;
        havePosition_ = true;
        if (stillFor_ >= stillSeconds) {
            stillFor_ = 0;
            pending_ = true;
        }
    } else {
        stillFor_ = 0;
    }

    if (pending_ && !held()) {
        pending_ = false;
        shownAt_ = Time::time();
    }
}

float ObjectiveLine::alpha() const {
    using Show = SettingsManager::ObjectiveShow;
    if (SettingsManager::Objectives == Show::Never || held()) return 0;
    if (SettingsManager::Objectives == Show::Always) return 1;
    float since = Time::time() - shownAt_;
    if (since < showSeconds) return 1;
    if (fadeSeconds <= 0) return 0;
    return std::clamp(1 - (since - showSeconds) / fadeSeconds, 0.f, 1.f);
}

// Top left, under the frame counter's strip; the line starts right of it on a touch screen.
Rect ObjectiveLine::iconRect() const {
    float h = float(Screen::height());
    float side = h * 0.07f;
    return Rect{float(Screen::width()) * 0.015f, h - h * 0.05f - side, side, side};
}

std::string_view ObjectiveLine::objective() const {
    // Latest beat first: each later flag outranks the ones before it.
    if (counter) {
        if (counter->WarehouseTrigger->activeSelf()) return "BackDoor";
        if (counter->SpeackN >= 2 && seat && seat->FishIsDead) return "TellDorvane";
        if (counter->PlayerCanSit) return "Sit";
        return "Order";
    }
    if (patty) return patty->HasPatty ? "TakePatty" : "FindPatty";
    if (stove || bread || table || talk) {
        if (table && table->Eated) return "";
        if (bread && bread->BurgerIsCompleated) return table ? "Eat" : "";
        // The kitchen stays locked until Dorvane has had his first word; once he has, his talk
        // stays closed until the burger is made.
        if (talk && !talk->IsDone) return "SeeDorvane";
        if (stove && !stove->IsDoneCompleatly) return "Cook";
        return bread ? "Burger" : "";
    }
    if (captive) {
        // The exit door stays shut while the wrench is still in hand.
        if (captive->GrivelIsFree) return tool && tool->HasTool ? "ReturnTool" : "ExitDoor";
        return tool && tool->HasTool ? "FreeGrivel" : "FindTool";
    }
    return "";
}

std::string_view ObjectiveLine::shown() const {
    if (alpha() <= 0) return "";
    std::string_view key = objective();
    if (key.empty()) return "";
    const std::string* words = lines_.line("", key);
    return words ? std::string_view(*words) : std::string_view();
}

void ObjectiveLine::OnGUI() {
    float w = float(Screen::width()), h = float(Screen::height());
    int size = std::max(12, int(h * fontScale));
    float top = h - h * 0.05f;
    float left = w * 0.02f;
    const bool touch = Application::isMobilePlatform();
    if (touch && !held() && SettingsManager::Objectives != SettingsManager::ObjectiveShow::Never &&
        !objective().empty()) {
        Rect icon = iconRect();
        GUI::Label(icon, "(!)", int(icon.height * 0.6f), Color{1, 0.92f, 0.7f, 0.8f},
                   Text::Align::MiddleCenter);
        left = icon.x + icon.width * 1.2f;
    }
    std::string_view words = shown();
    if (words.empty()) return;
    // Wrapped at the screen's right margin: a phone held upright takes a long line in two.
    std::string_view text = Language::Show(words);
    float width = std::max(1.f, w - w * 0.02f - left);
    float height = GUI::LabelHeight(text, size, width);
    GUI::Label(Rect{left, top - height, width, height}, text, size, Color{1, 0.92f, 0.7f, alpha()},
               Text::Align::UpperLeft, true);
}

std::string ObjectiveLine::verify() const {
    DialogueFile lines;
    std::string error;
    std::string where = gameObject().path() + ": ObjectiveLine: ";
    if (!lines.load(file, error)) return where + error;
    // Only keys listed in kKeys are checked, so a new key returned by objective() has to be added
    // there as well.
    for (std::string_view key : kKeys)
        if (!lines.line("", key))
            return where + "content/dialogue/" + file + ".txt has no line " + std::string(key);
    return {};
}

PF_REGISTER(ObjectiveLine, [](ClassBuilder<ObjectiveLine>& c) {
    using O = ObjectiveLine;
    c.field(PF_MEMBER(O::file));
    c.field(PF_MEMBER(O::fontScale)).range(0.01f, 0.2f);
    c.field(PF_MEMBER(O::showSeconds)).range(0.5f, 60);
    c.field(PF_MEMBER(O::fadeSeconds)).range(0, 10);
    c.field(PF_MEMBER(O::stillSeconds)).range(1, 600);
    c.field(PF_MEMBER(O::showKey));
    c.group("Beats");
    c.field(PF_MEMBER(O::counter)).optional().field(PF_MEMBER(O::seat)).optional();
    c.field(PF_MEMBER(O::patty)).optional();
    c.field(PF_MEMBER(O::stove)).optional().field(PF_MEMBER(O::bread)).optional();
    c.field(PF_MEMBER(O::table)).optional().field(PF_MEMBER(O::talk)).optional();
    c.field(PF_MEMBER(O::tool)).optional().field(PF_MEMBER(O::captive)).optional();
    c.step(PF_MEMBER(O::ShowObjective));
    c.single();
    c.check([](ObjectiveLine& o) { return o.verify(); });
});
