// Commands that move the player as a player would: `walk to` and `look at` hold keys and feed
// pointer motion (on a phone, the on-screen stick and a dragging finger) until the player
// stands there or faces it; `teleport to` puts the player there at once, for tests.
#include <cmath>
#include <cstdio>

#include "app/runner/CommandPlay.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene_io/FieldText.h"
#include "platform/graphics.h"

namespace app {

using namespace pf;

namespace {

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

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

GameObject* findPlayer(Engine& engine) {
    for (GameObject* o : engine.scene().objects())
        if (o->alive() && o->activeInHierarchy())
            for (auto& c : o->components())
                if (c->alive() && c->className() == "FirstPersonController") return o;
    return GameObject::FindWithTag("Player");
}

constexpr const char* kNoPlayer = "no player in the scene (FirstPersonController or tag Player)";

// "to X" / "at X", with an optional "within D" (none for a teleport).
void parseGoal(LineParser& p, Command& c, std::string_view verb, std::string_view link,
               double defaultSeconds) {
    if (!p.bare(link)) throw LineError{std::string(verb) + " needs \"" + std::string(link) + "\""};
    p.next(link);
    c.within.seconds = defaultSeconds;
    Duration within;
    if (p.takeWithin(within)) {
        if (c.op == Op::Teleport) throw LineError{"teleport takes no \"within\""};
        c.within = within;
    }
    c.target = p.rest("target");
}

// ---- looking ----

bool lookDone(Play& play, std::string& why) {
    Camera* cam = Camera::main();
    GameObject* goal = play.steering.goal.get();
    if (!goal) {
        play.fail("the target is gone");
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

Step beginLook(Play& play, const Command& c) {
    std::string why;
    GameObject* to = SelectObject(play.engine.scene(), c.target, why);
    if (!to) return play.fail(why);
    if (!Camera::main()) return play.fail("no camera is drawing");
    Steering& s = play.steering;
    s.goal = to;
    s.steer = std::make_unique<Steer>(*play.input, play.engine.mobile);
    if (lookDone(play, why)) return Step::Done;
    s.steer->grab();
    return Step::Running;
}

void turnToLook(Play& play, const Command&) {
    Camera* cam = Camera::main();
    GameObject* goal = play.steering.goal.get();
    if (!cam || !goal) return;
    Vec3 eye = cam->transform().position();
    play.steering.steer->turn(AimOf(cam->transform().forward()),
                              AimOf(goal->transform().position() - eye), true);
}

Step checkLook(Play& play, const Command& c) {
    if (Camera* cam = Camera::main())
        play.steering.steer->observe(AimOf(cam->transform().forward()));
    std::string why;
    bool done = lookDone(play, why);
    return play.until(c, done, why);
}

// ---- walking ----

// Arrived: a walk lets go of the on-screen stick.
Step arrived(Play& play) {
    if (play.screen.stickHeld()) play.screen.pushStick(Vec2(0));
    return Step::Done;
}

// `afterFrame`: a frame has passed since the last look, so the speed and progress count.
bool walkDone(Play& play, bool afterFrame, std::string& why) {
    Steering& s = play.steering;
    GameObject* player = s.player.get();
    GameObject* goal = s.goal.get();
    if (!player || !goal) {
        play.fail(!player ? "the player is gone" : "the target is gone");
        return false;
    }
    Vec3 pos = player->transform().position();
    if (afterFrame) {
        s.steer->observe(AimOf(player->transform().forward()));
        s.speed = play.lastDt > 0 ? HorizontalDistance(pos, s.lastPosition) / play.lastDt : 0.f;
        s.lastPosition = pos;
        // Pushing W without getting anywhere: step aside, alternating sides.
        if (s.walking && s.sidestep == 0) {
            if (HorizontalDistance(pos, s.stuckFrom) > kStuckProgress) {
                s.stuckFrom = pos;
                s.stuckClock = 0;
            } else if ((s.stuckClock += play.lastDt) > kStuckSeconds) {
                s.sidestep = kSidestepFrames * s.sidestepSide;
                s.sidestepSide = -s.sidestepSide;
                s.stuckClock = 0;
                s.stuckFrom = pos;
            }
        }
    }
    float left = HorizontalDistance(pos, goal->transform().position());
    if (left < kArriveDistance) return true;
    why = "still " + number(left) + " m away";
    return false;
}

Step beginWalk(Play& play, const Command& c) {
    GameObject* player = findPlayer(play.engine);
    if (!player) return play.fail(kNoPlayer);
    std::string why;
    GameObject* to = SelectObject(play.engine.scene(), c.target, why);
    if (!to) return play.fail(why);
    Steering& s = play.steering;
    s.goal = to;
    s.player = player;
    s.steer = std::make_unique<Steer>(*play.input, play.engine.mobile);
    Vec3 from = player->transform().position();
    s.route = PlanRoute(from, to->transform().position());
    s.leg = 0;
    s.lastPosition = s.stuckFrom = from;
    s.speed = 0;
    s.stuckClock = 0;
    s.sidestep = 0;
    if (walkDone(play, false, why)) return arrived(play);
    s.steer->grab();
    return Step::Running;
}

void walkOn(Play& play, const Command&) {
    Steering& s = play.steering;
    GameObject* player = s.player.get();
    GameObject* goal = s.goal.get();
    if (!player || !goal) return;
    Vec3 pos = player->transform().position();
    Vec3 end = goal->transform().position();
    while (s.leg + 1 < s.route.size() && HorizontalDistance(pos, s.route[s.leg]) < kCornerDistance)
        ++s.leg;
    bool lastLeg = s.leg + 1 >= s.route.size();
    Vec3 waypoint = lastLeg ? end : s.route[s.leg];

    Aim facing = AimOf(player->transform().forward());
    Aim wanted = AimOf(waypoint - pos);
    s.steer->turn(facing, wanted, false);

    float error = std::fabs(WrapDegrees(wanted.yaw - facing.yaw));
    float left = HorizontalDistance(pos, end);
    // Let go early enough to coast into the circle rather than through it.
    // The stick stops the player at once; keys coast.
    // A controller in use walks by its own stick, even on a phone.
    const bool phone = play.engine.mobile && play.input->device() != InputDevice::Gamepad;
    const float coast = phone ? 0.f : kCoastFactor;
    bool brake = lastLeg && s.speed > 0.3f && left - s.speed * coast < kArriveDistance * 0.75f;
    bool forward = error < kWalkTurnLimit && !brake;
    if (s.sidestep != 0) {
        forward = true;
        s.sidestep += s.sidestep > 0 ? -1 : 1;
    }
    s.walking = forward;
    if (phone) {
        // A phone walks by the on-screen stick: up for forward, over for a sidestep.
        play.screen.pushStick({s.sidestep > 0   ? 1.f
                               : s.sidestep < 0 ? -1.f
                                                : 0.f,
                               forward ? 1.f : 0.f});
        return;
    }
    s.steer->holdKey(Key::W, forward);
    s.steer->holdKey(Key::D, s.sidestep > 0);
    s.steer->holdKey(Key::A, s.sidestep < 0);
}

Step checkWalk(Play& play, const Command& c) {
    std::string why;
    if (walkDone(play, true, why)) return arrived(play);
    return play.until(c, false, why);
}

std::string formatGoal(const Command& c, std::string_view link) {
    return std::string(link) + " " + Word(c.target) + WithinText(c.within, true);
}

const CommandRow kRows[] = {
    {Op::Teleport, "teleport",
     [](LineParser& p, Command& c) { parseGoal(p, c, "teleport", "to", 0); },
     [](const Command& c) { return "to " + Word(c.target); },
     [](Play& play, const Command& c) {
         GameObject* player = findPlayer(play.engine);
         if (!player) return play.fail(kNoPlayer);
         std::string why;
         GameObject* to = SelectObject(play.engine.scene(), c.target, why);
         if (!to) return play.fail(why);
         // The mark is where the feet go: a mark on the floor would sink a capsule centred
         // on it halfway into the floor, to fall for ever.
         Vec3 lift(0);
         if (auto* mover = player->GetComponent<physics::CharacterControllerImpl>())
             lift = player->transform().position() - mover->feet();
         player->transform().setPosition(to->transform().position() + lift);
         return Step::Done;
     }},
    {Op::WalkTo, "walk", [](LineParser& p, Command& c) { parseGoal(p, c, "walk", "to", 20); },
     [](const Command& c) { return formatGoal(c, "to"); }, beginWalk, walkOn, checkWalk},
    {Op::LookAt, "look", [](LineParser& p, Command& c) { parseGoal(p, c, "look", "at", 5); },
     [](const Command& c) { return formatGoal(c, "at"); }, beginLook, turnToLook, checkLook},
};

}  // namespace

std::span<const CommandRow> SteeringCommands() { return kRows; }

}  // namespace app
