#include "app/runner/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/ClassTable.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene_io/FieldText.h"
#include "engine/scene_io/Json.h"
#include "engine/ui/UiSystem.h"
#include "platform/components.h"
#include "platform/graphics.h"
#include "platform/ui.h"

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

// How close `walk to` must bring the player (horizontal metres), and `look at` the view.
constexpr float kArriveDistance = 0.6f;
constexpr float kLookTolerance = 3.f;  // degrees
// A corner of a route counts as passed this close: near enough not to clip the wall it
// rounds.
constexpr float kCornerDistance = 0.35f;
// Beyond this heading error the player stops and turns on the spot.
constexpr float kWalkTurnLimit = 40.f;
// Keyboard axes take a third of a second to run down, so the player coasts about
// speed / 6 metres after W is let go.
constexpr float kCoastFactor = 1.f / 6;
// Less progress than this in a second of walking means a wall is in the way.
constexpr float kStuckProgress = 0.3f;
constexpr double kStuckSeconds = 1.0;
constexpr int kSidestepFrames = 30;
// The fingers the runner's own hands use, apart from any a script names (0..31).
constexpr int kStickFinger = 40, kHoldFinger = 43;
// Lines of one text kept for `expect log` when no expectation consumes them (long runs).
constexpr size_t kMaxKeptLines = 100000;

std::string quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string vecText(const Vec3& v) {
    return "[" + json::NumberText(v.x) + "," + json::NumberText(v.y) + "," + json::NumberText(v.z) +
           "]";
}

// A widget value: JSON when it reads as JSON, else plain text (an option's label).
json::Node widgetValue(const std::string& text) {
    json::Node n;
    json::ParseError e;
    if (json::Parse(text, n, e)) return n;
    return json::MakeString(text);
}

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, Engine& engine)
    : script_(std::move(script)), engine_(engine) {
    input_ = engine_.service<InputSystem>();
    for (size_t i = 0; i < script_.commands.size(); ++i) {
        const Command& c = script_.commands[i];
        if (c.op != Op::ExpectLog) continue;
        auto same = [&](const Expected& e) { return e.text == c.target; };
        auto it = std::find_if(expected_.begin(), expected_.end(), same);
        if (it == expected_.end()) it = expected_.insert(expected_.end(), {c.target, i, {}});
        it->lastCommand = i;
    }
    observer_ =
        engine_.log().addObserver([this](LogLevel, std::string_view line) { noteLine(line); });
}

void ScriptPlayer::noteLine(std::string_view line) {
    ++logCount_;
    for (Expected& e : expected_) {
        if (e.lastCommand < next_ || e.text != line) continue;
        if (e.logged.size() >= kMaxKeptLines) e.logged.erase(e.logged.begin());
        e.logged.push_back(logCount_);
        return;
    }
}

bool ScriptPlayer::takeLogged(const std::string& text) {
    for (Expected& e : expected_) {
        if (e.text != text) continue;
        auto after = std::upper_bound(e.logged.begin(), e.logged.end(), matchedAt_);
        if (after == e.logged.end()) return false;
        // Later expectations look only past this line, so two expects of the same text need
        // it logged twice.
        matchedAt_ = *after;
        for (Expected& other : expected_) {
            auto past = std::upper_bound(other.logged.begin(), other.logged.end(), matchedAt_);
            other.logged.erase(other.logged.begin(), past);
        }
        return true;
    }
    return false;
}

ScriptPlayer::~ScriptPlayer() {
    if (steer_) steer_->release();
    engine_.log().removeObserver(observer_);
}

ScriptPlayer::Status ScriptPlayer::beforeFrame() {
    while (status_ == Status::Running) {
        if (phase_ == Phase::Active) {
            tick(script_.commands[next_]);
            break;
        }
        if (next_ >= script_.commands.size()) {
            status_ = Status::Finished;
            break;
        }
        const Command& c = script_.commands[next_];
        begin(c);
        if (phase_ == Phase::Active && status_ == Status::Running) {
            tick(c);
            break;
        }
    }
    return status_;
}

void ScriptPlayer::afterFrame(float dt) {
    if (status_ != Status::Running || phase_ != Phase::Active) return;
    elapsed_ += dt;
    ++frames_;
    lastDt_ = dt;
    check(script_.commands[next_]);
}

void ScriptPlayer::interrupt(const std::string& why) {
    if (status_ != Status::Running) return;
    if (next_ >= script_.commands.size()) {
        status_ = Status::Finished;
        return;
    }
    fail(script_.commands[next_], why);
}

void ScriptPlayer::finish() {
    // A walk lets go of the stick when it arrives.
    if (next_ < script_.commands.size() && script_.commands[next_].op == Op::WalkTo && stickHeld_)
        pushStick(Vec2(0));
    if (steer_) steer_->release();
    steer_.reset();
    phase_ = Phase::Idle;
    ++next_;
}

void ScriptPlayer::fail(const Command& c, const std::string& why) {
    if (steer_) steer_->release();
    steer_.reset();
    status_ = Status::Failed;
    failure_ = "script:" + std::to_string(c.line) + ": " + c.source + ": " + why;
}

bool ScriptPlayer::reached(const Duration& d) const {
    if (d.inFrames()) return frames_ >= d.frames;
    // A fixed step adds up to a shade under the whole: 90 frames of 1/60 s are 1.5 s.
    return elapsed_ + 1e-6 >= d.seconds;
}

std::string ScriptPlayer::spent(const Duration& d) const {
    if (d.inFrames() ? d.frames == 0 : d.seconds == 0) return "";
    return " within " + d.text();
}

Vec2 ScriptPlayer::toPixels(const Vec2& viewport) const {
    return {viewport.x * float(engine_.screenWidth), viewport.y * float(engine_.screenHeight)};
}

void ScriptPlayer::begin(const Command& c) {
    elapsed_ = 0;
    frames_ = 0;
    if (!input_ && c.op != Op::Wait) {
        fail(c, "the engine has no input service");
        return;
    }
    switch (c.op) {
        case Op::Wait:
            if (reached(c.duration))
                finish();
            else
                phase_ = Phase::Active;
            return;
        case Op::KeyDown:
            input_->keyDown(c.key);
            break;
        case Op::KeyUp:
            input_->keyUp(c.key);
            break;
        case Op::KeyTap:
        case Op::KeyHold:
            input_->keyDown(c.key);
            phase_ = Phase::Active;
            return;
        case Op::PointerMove:
            input_->pointerMove(toPixels(c.point));
            break;
        case Op::PointerDown:
            input_->pointerDown(c.number);
            break;
        case Op::PointerUp:
            input_->pointerUp(c.number);
            break;
        case Op::PointerTap:
            input_->pointerDown(c.number);
            phase_ = Phase::Active;
            return;
        case Op::PointerCapture:
            input_->setMouseCaptured(c.number == 1);
            break;
        case Op::TouchDown:
            input_->touchDown(c.number, toPixels(c.point));
            break;
        case Op::TouchMove:
            input_->touchMove(c.number, toPixels(c.point));
            break;
        case Op::TouchUp:
            input_->touchUp(c.number);
            break;
        case Op::PadDown:
            input_->padButtonDown(PadButton(c.number));
            break;
        case Op::PadUp:
            input_->padButtonUp(PadButton(c.number));
            break;
        case Op::PadTap:
        case Op::PadHold:
            input_->padButtonDown(PadButton(c.number));
            phase_ = Phase::Active;
            return;
        case Op::PadStick:
            input_->padStick(c.number == 0 ? PadStick::Left : PadStick::Right, c.point);
            break;
        case Op::PadUnplug:
            input_->padRemoved();
            break;
        case Op::Stick: {
            Vec2 centre;
            float radius = 0;
            if (!stickPlace(centre, radius))
                return fail(c,
                            "no on-screen stick is shown (not a --touch run, or the player "
                            "is held still)");
            bool fresh = !stickHeld_;
            pushStick(c.point);
            if (fresh) {
                // Down at the centre this frame; the push lands on the next.
                phase_ = Phase::Active;
                return;
            }
            break;
        }
        case Op::StickRelease:
            pushStick(Vec2(0));
            break;
        case Op::UiHold: {
            Vec2 at;
            std::string why;
            if (!widgetCentre(c, at, why)) return fail(c, why);
            if (engine_.mobile) {
                input_->touchDown(kHoldFinger, at);
            } else {
                input_->pointerMove(at);
                input_->pointerDown(0);
            }
            uiHeld_ = true;
            phase_ = Phase::Active;
            return;
        }
        case Op::UiSet: {
            std::string why;
            if (!setWidget(c, why)) return fail(c, why);
            break;
        }
        case Op::Teleport: {
            GameObject* player = findPlayer();
            if (!player)
                return fail(c, "no player in the scene (FirstPersonController or tag Player)");
            GameObject* to = nullptr;
            if (!resolveObject(c, to)) return;
            // The mark is where the feet go: a mark on the floor would sink a capsule centred
            // on it halfway into the floor, to fall for ever.
            Vec3 lift(0);
            if (auto* mover = player->GetComponent<physics::CharacterControllerImpl>())
                lift = player->transform().position() - mover->feet();
            player->transform().setPosition(to->transform().position() + lift);
            break;
        }
        case Op::LookAt: {
            GameObject* to = nullptr;
            if (!resolveObject(c, to)) return;
            if (!Camera::main()) return fail(c, "no camera is drawing");
            goal_ = to;
            steer_ = std::make_unique<Steer>(*input_, engine_.mobile);
            std::string why;
            if (lookDone(why)) break;
            steer_->grab();
            phase_ = Phase::Active;
            return;
        }
        case Op::WalkTo: {
            GameObject* player = findPlayer();
            if (!player)
                return fail(c, "no player in the scene (FirstPersonController or tag Player)");
            GameObject* to = nullptr;
            if (!resolveObject(c, to)) return;
            goal_ = to;
            player_ = player;
            steer_ = std::make_unique<Steer>(*input_, engine_.mobile);
            Vec3 from = player->transform().position();
            route_ = PlanRoute(from, to->transform().position());
            leg_ = 0;
            lastPosition_ = stuckFrom_ = from;
            speed_ = 0;
            stuckClock_ = 0;
            sidestep_ = 0;
            std::string why;
            if (walkDone(why)) break;
            steer_->grab();
            phase_ = Phase::Active;
            return;
        }
        case Op::UiClick:
        case Op::ExpectLog:
        case Op::ExpectScene:
        case Op::ExpectField:
        case Op::ExpectShown: {
            std::string why;
            if (condition(c, why)) break;
            if (status_ != Status::Running) return;
            if (reached(c.within)) return fail(c, why);
            phase_ = Phase::Active;
            return;
        }
        case Op::Dump: {
            std::string why;
            if (!dump(c, why)) return fail(c, why);
            break;
        }
        case Op::SceneLoad:
            if (!engine_.loadSceneNow(c.target)) return fail(c, engine_.fatalError());
            break;
        case Op::TimeScale:
            Time::setTimeScale(c.amount);
            break;
    }
    finish();
}

void ScriptPlayer::tick(const Command& c) {
    if (c.op == Op::LookAt) {
        Camera* cam = Camera::main();
        GameObject* goal = goal_.get();
        if (!cam || !goal) return;
        Vec3 eye = cam->transform().position();
        steer_->turn(AimOf(cam->transform().forward()), AimOf(goal->transform().position() - eye),
                     true);
    } else if (c.op == Op::WalkTo) {
        walkTick();
    }
}

void ScriptPlayer::check(const Command& c) {
    std::string why;
    switch (c.op) {
        case Op::Wait:
            if (reached(c.duration)) finish();
            return;
        case Op::KeyTap:
            input_->keyUp(c.key);
            return finish();
        case Op::KeyHold:
            if (!reached(c.duration)) return;
            input_->keyUp(c.key);
            return finish();
        case Op::PointerTap:
            input_->pointerUp(c.number);
            return finish();
        case Op::PadTap:
            input_->padButtonUp(PadButton(c.number));
            return finish();
        case Op::PadHold:
            if (!reached(c.duration)) return;
            input_->padButtonUp(PadButton(c.number));
            return finish();
        case Op::Stick:
            pushStick(c.point);
            return finish();
        case Op::UiHold:
            // Let go once the time is up; done when a frame has seen the release.
            if (!uiHeld_) return finish();
            if (!reached(c.duration)) return;
            if (engine_.mobile)
                input_->touchUp(kHoldFinger);
            else
                input_->pointerUp(0);
            uiHeld_ = false;
            return;
        case Op::LookAt:
            if (Camera* cam = Camera::main()) steer_->observe(AimOf(cam->transform().forward()));
            if (lookDone(why)) return finish();
            if (status_ != Status::Running) return;
            if (reached(c.within)) fail(c, why + spent(c.within));
            return;
        case Op::WalkTo:
            if (walkDone(why)) return finish();
            if (status_ != Status::Running) return;
            if (reached(c.within)) fail(c, why + spent(c.within));
            return;
        case Op::UiClick:
        case Op::ExpectLog:
        case Op::ExpectScene:
        case Op::ExpectField:
        case Op::ExpectShown:
            if (condition(c, why)) return finish();
            if (status_ != Status::Running) return;
            if (reached(c.within)) fail(c, why + spent(c.within));
            return;
        default:
            return;
    }
}

// ---- conditions ----

bool ScriptPlayer::condition(const Command& c, std::string& why) {
    switch (c.op) {
        case Op::ExpectLog:
            if (takeLogged(c.target)) return true;
            why = "not logged";
            return false;
        case Op::ExpectScene:
            if (engine_.scene().name() == c.target) return true;
            why = "the scene is " + quote(engine_.scene().name());
            return false;
        case Op::ExpectField:
            return fieldHolds(c, why);
        case Op::ExpectShown:
            if (const UiSystem* ui = engine_.service<UiSystem>())
                for (const ui::DrawItem& d : ui->drawList())
                    if (d.kind == ui::DrawItem::Kind::Text && d.text == c.target) return true;
            why = "not on screen";
            return false;
        case Op::UiClick:
            return clickWidget(c, true, why);
        default:
            return true;
    }
}

bool ScriptPlayer::fieldHolds(const Command& c, std::string& why) {
    FieldSelection sel;
    if (!SelectField(engine_.scene(), c.target, sel, why)) return false;
    bool holds = false;
    if (!FieldCompare(sel, CompareText(c.compare), c.value, holds, why)) return false;
    if (!holds) why = c.target + " is " + shownText(sel);
    return holds;
}

bool ScriptPlayer::clickWidget(const Command& c, bool doIt, std::string& why) {
    GameObject* o = SelectObject(engine_.scene(), c.target, why);
    if (!o) return false;
    auto* button = o->GetComponent<Button>();
    auto* toggle = button ? nullptr : o->GetComponent<Toggle>();
    Selectable* widget = button ? static_cast<Selectable*>(button) : toggle;
    if (!widget) {
        why = quote(o->path()) + " has no Button or Toggle";
        return false;
    }
    if (!widget->canBeClicked()) {
        why = quote(o->path()) + " cannot be clicked (inactive, disabled or not interactable)";
        return false;
    }
    // A player's tap lands on whatever is on top: a widget under another one cannot be clicked.
    if (auto* rect = o->GetComponent<RectTransform>()) {
        Rect r = rect->screenRect();
        GameObject* top = UI::HitTest({r.x + r.width / 2, r.y + r.height / 2});
        if (top != o) {
            why = quote(o->path()) + (top ? " is covered by " + quote(top->path())
                                          : std::string(" is covered where a tap would land"));
            return false;
        }
    }
    if (doIt) {
        if (button)
            button->Click();
        else
            toggle->Click();
    }
    return true;
}

bool ScriptPlayer::setWidget(const Command& c, std::string& why) {
    GameObject* found = SelectObject(engine_.scene(), c.target, why);
    if (!found) return false;
    json::Node v = widgetValue(c.value);
    GameObject& o = *found;
    if (auto* s = o.GetComponent<Slider>()) {
        if (!v.isNumber()) {
            why = "a slider takes a number, not " + c.value;
            return false;
        }
        s->setValue(float(v.number));
        return true;
    }
    if (auto* tg = o.GetComponent<Toggle>()) {
        if (v.kind != json::Node::Kind::Bool) {
            why = "a toggle takes true or false, not " + c.value;
            return false;
        }
        tg->setIsOn(v.boolean);
        return true;
    }
    if (auto* d = o.GetComponent<Dropdown>()) {
        if (v.kind == json::Node::Kind::Int) {
            if (v.integer < 0 || v.integer >= int64_t(d->options.size())) {
                why = "option " + c.value + " is out of range 0.." +
                      std::to_string(int(d->options.size()) - 1);
                return false;
            }
            d->setValue(int(v.integer));
            return true;
        }
        for (size_t i = 0; i < d->options.size(); ++i)
            if (d->options[i] == c.value) {
                d->setValue(int(i));
                return true;
            }
        why = "the drop-down has no option " + quote(c.value);
        return false;
    }
    why = quote(o.path()) + " has no Slider, Toggle or Dropdown";
    return false;
}

bool ScriptPlayer::dump(const Command& c, std::string& why) {
    Log& log = engine_.log();
    const Scene& scene = engine_.scene();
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
        log.write(LogLevel::Info, "dump " + c.target + " = object " + quote(o->path()) +
                                      " active=" + (o->activeInHierarchy() ? "true" : "false") +
                                      " position=" + vecText(o->transform().position()) +
                                      " components=[" + comps + "]");
        return true;
    }
    // "Object/Component": every field of that component.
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
            why = quote(o->path()) + " has no component " + cls;
            return false;
        }
    }
    if (c.target.find('.') != std::string::npos) why = fieldWhy;
    return false;
}

bool ScriptPlayer::widgetCentre(const Command& c, Vec2& at, std::string& why) {
    GameObject* o = SelectObject(engine_.scene(), c.target, why);
    if (!o) return false;
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect || !o->activeInHierarchy()) {
        why = quote(o->path()) + (rect ? " is not shown" : " is no widget (no RectTransform)");
        return false;
    }
    Rect r = rect->screenRect();
    at = {r.x + r.width / 2, r.y + r.height / 2};
    // A finger lands on whatever is on top.
    GameObject* top = UI::HitTest(at);
    bool within = false;
    for (const Transform* t = top ? &top->transform() : nullptr; t && !within; t = t->parent())
        within = t == &o->transform();
    // Nothing on top is fine: a control may read the finger from its own area.
    if (top && !within) {
        why = quote(o->path()) + " is covered by " + quote(top->path());
        return false;
    }
    return true;
}

bool ScriptPlayer::stickPlace(Vec2& centre, float& radius) const {
    if (!engine_.mobile) return false;  // the stick is a touch control
    for (GameObject* o : engine_.scene().objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        auto* stick = o->GetComponent<Joystick>();
        auto* rect = stick ? o->GetComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        Rect r = rect->screenRect();
        centre = {r.x + r.width / 2, r.y + r.height / 2};
        radius = std::min(r.width, r.height) / 2;
        return radius > 0;
    }
    return false;
}

void ScriptPlayer::pushStick(const Vec2& push) {
    Vec2 centre;
    float radius = 0;
    bool shown = stickPlace(centre, radius);
    if (push == Vec2(0) || !shown) {
        if (stickHeld_) input_->touchUp(kStickFinger);
        stickHeld_ = false;
        return;
    }
    if (!stickHeld_) {
        input_->touchDown(kStickFinger, centre);
        stickHeld_ = true;
        stickPush_ = push;
        return;
    }
    // Within the base, so the thumb never slips off its edge.
    Vec2 p = glm::length(push) > 1 ? glm::normalize(push) : push;
    input_->touchMove(kStickFinger, centre + p * radius * 0.98f);
    stickPush_ = push;
}

// ---- steering ----

GameObject* ScriptPlayer::findPlayer() const {
    for (GameObject* o : engine_.scene().objects())
        if (o->alive() && o->activeInHierarchy())
            for (auto& c : o->components())
                if (c->alive() && c->className() == "FirstPersonController") return o;
    return GameObject::FindWithTag("Player");
}

bool ScriptPlayer::resolveObject(const Command& c, GameObject*& out) {
    std::string why;
    out = SelectObject(engine_.scene(), c.target, why);
    if (!out) fail(c, why);
    return out != nullptr;
}

bool ScriptPlayer::lookDone(std::string& why) {
    Camera* cam = Camera::main();
    GameObject* goal = goal_.get();
    if (!goal) {
        fail(script_.commands[next_], "the target is gone");
        return false;
    }
    if (!cam) {
        why = "no camera is drawing";
        return false;
    }
    Vec3 to = goal->transform().position() - cam->transform().position();
    if (glm::length(to) < 1e-3f) return true;
    float cosine = glm::dot(glm::normalize(to), cam->transform().forward());
    float off = glm::degrees(std::acos(std::clamp(cosine, -1.f, 1.f)));
    if (off <= kLookTolerance) return true;
    why = "the view is still " + number(off) + " degrees off";
    return false;
}

void ScriptPlayer::walkTick() {
    GameObject* player = player_.get();
    GameObject* goal = goal_.get();
    if (!player || !goal) return;
    Vec3 pos = player->transform().position();
    Vec3 end = goal->transform().position();
    while (leg_ + 1 < route_.size() && HorizontalDistance(pos, route_[leg_]) < kCornerDistance)
        ++leg_;
    bool lastLeg = leg_ + 1 >= route_.size();
    Vec3 waypoint = lastLeg ? end : route_[leg_];

    Aim facing = AimOf(player->transform().forward());
    Aim wanted = AimOf(waypoint - pos);
    steer_->turn(facing, wanted, false);

    float error = std::fabs(WrapDegrees(wanted.yaw - facing.yaw));
    float left = HorizontalDistance(pos, end);
    // Let go early enough to coast into the circle rather than through it.
    // The stick stops the player at once; keys coast.
    // A controller in use walks by its own stick, even on a phone.
    const bool phone = engine_.mobile && input_->device() != InputDevice::Gamepad;
    const float coast = phone ? 0.f : kCoastFactor;
    bool brake = lastLeg && speed_ > 0.3f && left - speed_ * coast < kArriveDistance * 0.75f;
    bool forward = error < kWalkTurnLimit && !brake;
    if (sidestep_ != 0) {
        forward = true;
        sidestep_ += sidestep_ > 0 ? -1 : 1;
    }
    walking_ = forward;
    if (phone) {
        // A phone walks by the on-screen stick: up for forward, over for a sidestep.
        pushStick({sidestep_ > 0 ? 1.f : sidestep_ < 0 ? -1.f : 0.f, forward ? 1.f : 0.f});
        return;
    }
    steer_->holdKey(Key::W, forward);
    steer_->holdKey(Key::D, sidestep_ > 0);
    steer_->holdKey(Key::A, sidestep_ < 0);
}

bool ScriptPlayer::walkDone(std::string& why) {
    GameObject* player = player_.get();
    GameObject* goal = goal_.get();
    if (!player || !goal) {
        fail(script_.commands[next_], !player ? "the player is gone" : "the target is gone");
        return false;
    }
    Vec3 pos = player->transform().position();
    if (phase_ == Phase::Active) {
        steer_->observe(AimOf(player->transform().forward()));
        speed_ = lastDt_ > 0 ? HorizontalDistance(pos, lastPosition_) / lastDt_ : 0.f;
        lastPosition_ = pos;
        // Pushing W without getting anywhere: step aside, alternating sides.
        if (walking_ && sidestep_ == 0) {
            if (HorizontalDistance(pos, stuckFrom_) > kStuckProgress) {
                stuckFrom_ = pos;
                stuckClock_ = 0;
            } else if ((stuckClock_ += lastDt_) > kStuckSeconds) {
                sidestep_ = kSidestepFrames * sidestepSide_;
                sidestepSide_ = -sidestepSide_;
                stuckClock_ = 0;
                stuckFrom_ = pos;
            }
        }
    }
    float left = HorizontalDistance(pos, goal->transform().position());
    if (left < kArriveDistance) return true;
    why = "still " + number(left) + " m away";
    return false;
}

}  // namespace app
