/*
 * Derives a reminder from the story scripts' flags and draws it, keeping no progress of its own.
 * objective() picks a key, shown() holds it back when the line is off or the player is stopped and
 * otherwise turns it into words, and OnGUI draws those. The scripts are only read here, so a
 * change to what their flags mean changes the line too.
 */
#include "game/levels/ObjectiveLine.h"

#include <algorithm>

#include "game/levels/restaurant/KitchenTableGaz.h"
#include "game/levels/restaurant/PattyPickUp.h"
#include "game/levels/restaurant/SitDownTrigger.h"
#include "game/levels/restaurant/TableCollider.h"
#include "game/levels/restaurant/TablePickUpBread.h"
#include "game/levels/warehouse/PickUpTool.h"
#include "game/levels/warehouse/SitDownTriggerLevel3.h"
#include "game/levels/warehouse/Thankyou.h"
#include "game/menus/SettingsManager.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/ui.h"

using namespace pf;

namespace {
// Every key the line can give; the content file must have them all.
constexpr std::string_view kKeys[] = {"Order",     "Sit",       "TellDorvane", "BackDoor",
                                      "FindPatty", "TakePatty", "Cook",        "Burger",
                                      "Eat",       "FindTool",  "FreeGrivel",  "ExitDoor"};
}  // namespace

void ObjectiveLine::Awake() {
    std::string error;
    if (!lines_.load(file, error))
        Debug::LogError(gameObject().path() + ": ObjectiveLine: " + error);
}

// A scene without the settings screen still follows the stored choice.
void ObjectiveLine::Start() {
    SettingsManager::ObjectivesOn = SettingsManager::ReadSwitch(SettingsManager::SettingObjectives);
}

// Takes the first group of beats the scene has set, in the order counter, patty, cooking, captive,
// and ignores the rest. With counter set, for example, patty is not looked at.
std::string_view ObjectiveLine::objective() const {
    // Latest beat first: each later flag outranks the ones before it.
    if (counter) {
        if (counter->WarehouseTrigger->activeSelf()) return "BackDoor";
        // Needs seat as well: without it this beat is passed over, and the line goes on to Sit or
        // Order.
        if (counter->SpeackN >= 2 && seat && seat->FishIsDead) return "TellDorvane";
        if (counter->PlayerCanSit) return "Sit";
        return "Order";
    }
    if (patty) return patty->HasPatty ? "TakePatty" : "FindPatty";
    if (stove || bread || table) {
        if (table && table->Eated) return "";
        // Asked before the stove, so a finished burger moves the line on whatever the stove says.
        // Without a table there is nothing left to ask for.
        if (bread && bread->BurgerIsCompleated) return table ? "Eat" : "";
        if (stove && !stove->IsDoneCompleatly) return "Cook";
        // With the stove done and the burger not yet complete this gives Burger; with no bread
        // script it gives nothing.
        return bread ? "Burger" : "";
    }
    if (captive) {
        if (captive->GrivelIsFree) return "ExitDoor";
        // A captive without a tool script stays at FindTool until freed.
        return tool && tool->HasTool ? "FreeGrivel" : "FindTool";
    }
    return "";
}

std::string_view ObjectiveLine::shown() const {
    if (!SettingsManager::ObjectivesOn || FirstPersonController::SpeedM < 1) return "";
    std::string_view key = objective();
    if (key.empty()) return "";
    const std::string* words = lines_.line("", key);
    // A key without a line shows nothing here; verify() is what reports it.
    return words ? std::string_view(*words) : std::string_view();
}

void ObjectiveLine::OnGUI() {
    std::string_view words = shown();
    if (words.empty()) return;
    float w = float(Screen::width()), h = float(Screen::height());
    // A screen 1080 high at fontScale 0.035 gives size 37, with 12 as the least.
    int size = std::max(12, int(h * fontScale));
    float line = float(size) * 1.3f;
    // Top left, under the frame counter's strip.
    float top = h - h * 0.05f;
    GUI::Label(Rect{w * 0.02f, top - line, w * 0.6f, line}, Language::Show(words), size,
               Color{1, 0.92f, 0.7f, 1}, Text::Align::UpperLeft);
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
    c.field("file", &O::file);
    c.field("fontScale", &O::fontScale).range(0.01f, 0.2f);
    c.group("Beats");
    // Each beat is optional because a scene sets just its own; objective() tests these pointers
    // for null before using them.
    c.field("counter", &O::counter).optional().field("seat", &O::seat).optional();
    c.field("patty", &O::patty).optional();
    c.field("stove", &O::stove).optional().field("bread", &O::bread).optional();
    c.field("table", &O::table).optional();
    c.field("tool", &O::tool).optional().field("captive", &O::captive).optional();
    c.single();
    c.check([](ObjectiveLine& o) { return o.verify(); });
});
