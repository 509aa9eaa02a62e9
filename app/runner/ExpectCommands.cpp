// Commands that check what the game did (a log line, the scene, a field, words on the screen),
// at once or within a time; `dump`, which writes fields to the log for a test to read, and
// `watch`, which writes there when the player could first see an object and as its sounds start.
#include "app/runner/CommandPlay.h"
#include "engine/core/ClassTable.h"
#include "engine/scene_io/FieldText.h"
#include "engine/scene_io/Json.h"
#include "engine/ui/UiSystem.h"

namespace app {

using namespace pf;

namespace {

// A field's value as the log may show it: a secret one (a key, an ad unit) never whole.
std::string shownText(const FieldSelection& s) {
    return s.field->secret ? "\"****\"" : FieldToText(s);
}
std::string shownText(Component& c, const FieldInfo& f) {
    return f.secret ? "\"****\"" : FieldToText(c, f);
}

std::string vecText(const Vec3& v) {
    return "[" + json::NumberText(v.x) + "," + json::NumberText(v.y) + "," + json::NumberText(v.z) +
           "]";
}

Step expectLog(Play& play, const Command& c) {
    return play.until(c, play.log.take(c.target), "not logged");
}

Step expectScene(Play& play, const Command& c) {
    const std::string& now = play.engine.scene().name();
    return play.until(c, now == c.target, "the scene is " + Quote(now));
}

Step expectField(Play& play, const Command& c) {
    FieldSelection sel;
    std::string why;
    bool holds = false;
    bool compared = SelectField(play.engine.scene(), c.target, sel, why) &&
                    FieldCompare(sel, CompareText(c.compare), c.value, holds, why);
    if (compared && !holds) why = c.target + " is " + shownText(sel);
    return play.until(c, compared && holds, why);
}

Step expectShown(Play& play, const Command& c) {
    bool shown = false;
    if (const UiSystem* ui = play.engine.service<UiSystem>())
        for (const ui::DrawItem& d : ui->drawList())
            shown = shown || (d.kind == ui::DrawItem::Kind::Text && d.text == c.target);
    return play.until(c, shown, "not on screen");
}

// A field, every field of a component ("Object/Component"), or an object.
bool dump(Play& play, const Command& c, std::string& why) {
    Log& log = play.engine.log();
    const Scene& scene = play.engine.scene();
    FieldSelection sel;
    std::string fieldWhy;
    if (SelectField(scene, c.target, sel, fieldWhy)) {
        log.write(LogLevel::Info, "dump " + c.target + " = " + shownText(sel));
        return true;
    }
    if (GameObject* o = SelectObject(scene, c.target, why)) {
        std::string comps;
        for (auto& comp : o->components())
            if (comp->alive()) comps += (comps.empty() ? "" : ",") + comp->className();
        log.write(LogLevel::Info, "dump " + c.target + " = object " + Quote(o->path()) +
                                      " active=" + (o->activeInHierarchy() ? "true" : "false") +
                                      " position=" + vecText(o->transform().position()) +
                                      " components=[" + comps + "]");
        return true;
    }
    size_t cut = c.target.rfind('/');
    if (cut != std::string::npos && c.target.find('.', cut) == std::string::npos) {
        std::string objectWhy;
        if (GameObject* o = SelectObject(scene, c.target.substr(0, cut), objectWhy)) {
            std::string cls = c.target.substr(cut + 1);
            for (auto& comp : o->components()) {
                if (!comp->alive() || comp->className() != cls || !comp->classInfo()) continue;
                for (const FieldInfo& f : comp->classInfo()->fields)
                    log.write(LogLevel::Info,
                              "dump " + c.target + "." + f.name + " = " + shownText(*comp, f));
                return true;
            }
            why = Quote(o->path()) + " has no component " + cls;
            return false;
        }
    }
    if (c.target.find('.') != std::string::npos) why = fieldWhy;
    return false;
}

// "<text> [within D]": the text bare or quoted, names with spaces joined.
template <const char* what>
void parseText(LineParser& p, Command& c) {
    p.takeWithin(c.within);
    c.target = p.rest(what);
}
// Words the player or the log shows are written quoted, as scripts write them.
std::string formatText(const Command& c) { return Quoted(c.target) + WithinText(c.within); }

// `wait until` is `expect` with a minute to happen unless `within` says otherwise.
template <const char* what>
void parseWaitUntil(LineParser& p, Command& c) {
    c.within.seconds = 60;
    parseText<what>(p, c);
}
std::string formatWaitUntil(const Command& c) {
    return Quoted(c.target) + WithinText(c.within, true);
}

constexpr char kLogText[] = "log text", kSceneName[] = "scene name",
               kShownWords[] = "words on screen";

const CommandRow kRows[] = {
    {Op::ExpectLog, "expect log", parseText<kLogText>, formatText, expectLog, nullptr, expectLog},
    {Op::ExpectScene, "expect scene", parseText<kSceneName>, formatText, expectScene, nullptr,
     expectScene},
    {Op::ExpectField, "expect field",
     [](LineParser& p, Command& c) {
         p.takeWithin(c.within);
         if (!p.splitAtCompare(c.target, c.compare))
             throw LineError{"needs a comparison (==, !=, <, <=, >, >=) and a value"};
         c.value = p.rest("value");
     },
     [](const Command& c) {
         return Word(c.target) + " " + CompareText(c.compare) + " " + Word(c.value) +
                WithinText(c.within);
     },
     expectField, nullptr, expectField},
    {Op::ExpectShown, "expect shown", parseText<kShownWords>, formatText, expectShown, nullptr,
     expectShown},
    {Op::ExpectLog, "wait until log", parseWaitUntil<kLogText>, formatWaitUntil, expectLog, nullptr,
     expectLog},
    {Op::ExpectScene, "wait until scene", parseWaitUntil<kSceneName>, formatWaitUntil, expectScene,
     nullptr, expectScene},
    {Op::Dump, "dump", [](LineParser& p, Command& c) { c.target = p.rest("selector"); },
     [](const Command& c) { return Word(c.target); },
     [](Play& play, const Command& c) {
         std::string why;
         return dump(play, c, why) ? Step::Done : play.fail(why);
     }},
    {Op::Watch, "watch", [](LineParser& p, Command& c) { c.target = p.rest("selector"); },
     [](const Command& c) { return Word(c.target); },
     [](Play& play, const Command& c) {
         std::string why;
         GameObject* o = SelectObject(play.engine.scene(), c.target, why);
         if (!o) return play.fail(why);
         play.lookout.watch(*o, c.target);
         return Step::Done;
     }},
};

}  // namespace

std::span<const CommandRow> ExpectCommands() { return kRows; }

}  // namespace app
