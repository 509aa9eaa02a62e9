// A first-time player finds the way on from where each level puts them: a lit lamp that marks
// the next goal or the door on (or a marker outlining the goal) is in the view they arrive with
// on a 16:9 screen (and, where a person waits there, on a phone held upright too), and nothing
// solid stands between it and the eye.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/components.h"
#include "platform/graphics.h"
#include "platform/physics.h"
#include "tests/support/ContentScene.h"

using namespace pf;

namespace {

struct Arrival {
    const char* scene;
    const char* mark;  // a Light beside the way on, or a marker outlining the goal
    const char* what;
    float aspect;  // the narrowest screen it must show on, width over height
};

constexpr float kWide = 16.f / 9;
constexpr float kUpright = 333.f / 777;  // a phone held upright

const Arrival kArrivals[] = {
    {"SampleScene", "Counter/TableHighlight", "the counter's warm strip, Dorvane outlined", kWide},
    {"Warehouse", "Stairs/DoorLamp", "the lamp over the door out of the stair room", kWide},
    {"level3", "TableHighlight", "Dorvane outlined at his table by the window", kUpright},
    {"Warehouse2", "BigRoom/DoorLamp", "the lamp over the big room's door", kWide},
};

constexpr float kRadToDeg = 57.2957795f;

}  // namespace

TEST(Wayfinding, FromWhereThePlayerArrivesALitMarkShowsTheWayOn) {
    for (const Arrival& a : kArrivals) {
        SCOPED_TRACE(std::string(a.scene) + ": " + a.what);
        ContentScene s(a.scene, 2);
        GameObject* mark = s.find(a.mark);
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->activeInHierarchy());
        // Lit, or outlining the goal beside it.
        const Light* light = mark->GetComponent<Light>();
        const Outline* outline = mark->GetComponent<Outline>();
        EXPECT_TRUE((outline && outline->enabled && outline->target) ||
                    (light && light->intensity > 0))
            << "neither lit nor outlining";

        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        const Transform& eye = camera->transform();
        const Vec3 to = mark->transform().position() - eye.position();
        const float distance = glm::length(to);
        // Its angle off the view's centre, across and up, against each half-angle of the view.
        const Vec3 forward = eye.forward(), right = eye.right(), up = eye.up();
        const float ahead = glm::dot(to, forward);
        ASSERT_GT(ahead, 0) << "behind the player";
        const float across = std::atan2(std::abs(glm::dot(to, right)), ahead) * kRadToDeg;
        const float above = std::atan2(std::abs(glm::dot(to, up)), ahead) * kRadToDeg;
        const float halfUp = camera->fieldOfView / 2;
        const float halfAcross = std::atan(std::tan(halfUp / kRadToDeg) * a.aspect) * kRadToDeg;
        EXPECT_LT(across, halfAcross) << "out of view to the side";
        // Well inside a wide screen, not at its edge where the eye does not go first.
        const float halfWide = std::atan(std::tan(halfUp / kRadToDeg) * kWide) * kRadToDeg;
        EXPECT_LT(across, halfWide * 0.75f) << "at the edge of a wide screen";
        EXPECT_LT(above, halfUp) << "out of view up or down";
        // Nothing solid between (the lamp's own fitting may stand just before it).
        EXPECT_FALSE(Physics::Raycast(eye.position(), to / distance, distance - 0.4f))
            << "hidden behind something";
    }
}
