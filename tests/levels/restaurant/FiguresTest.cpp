// The story's people and the tank's fish as the scenes build them: each is several shapes (a
// player tells them apart by head, arms, hat, tail), each at rest still moves, and the dead
// fish floats belly up at the top of the tank under a light of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/graphics.h"
#include "platform/physics.h"
#include "tests/support/ContentScene.h"

using namespace pf;

namespace {

int shapes(const Transform& t) {
    int n = 0;
    if (auto* m = t.gameObject().GetComponent<MeshRenderer>(); m && m->enabled) ++n;
    for (Transform* c : t.children()) n += shapes(*c);
    return n;
}

float angleBetween(const Quat& a, const Quat& b) {
    float d = std::fabs(glm::dot(a, b));
    return glm::degrees(2 * std::acos(std::fmin(d, 1.f)));
}

}  // namespace

TEST(Figures, EachIsBuiltOfShapesAndMovesAtRest) {
    struct Case {
        const char* scene;
        const char* figure;  // the object the story's scripts show and hide
        const char* arm;     // a pivot the idle sways, below the figure
        int minShapes;
    };
    const Case cases[] = {
        {"SampleScene.json", "Counter/Dorvane", "ArmL", 12},
        {"SampleScene.json", "Dining/Tumbrel", "ArmR", 14},
        {"SampleScene.json", "Tank/NormalFish/RelaxedFish", "Tail", 6},
        {"level3.json", "Dining/Dorvane", "ArmR", 12},
        {"Warehouse2.json", "Captive/NormalGrivel", "Body/ArmL", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.figure);
        ContentScene l(c.scene, 1);
        ASSERT_TRUE(l.error.empty()) << l.error;
        GameObject* figure = l.engine.scene().findByPath(c.figure);
        ASSERT_NE(figure, nullptr);
        figure->SetActive(true);
        EXPECT_GE(shapes(figure->transform()), c.minShapes);
        GameObject* arm = l.engine.scene().findByPath(std::string(c.figure) + "/" + c.arm);
        ASSERT_NE(arm, nullptr);
        l.engine.step(1.f / 60);
        Quat start = arm->transform().localRotation();
        float most = 0;
        for (int i = 0; i < 120; ++i) {
            l.engine.step(1.f / 60);
            most = std::fmax(most, angleBetween(start, arm->transform().localRotation()));
        }
        EXPECT_GT(most, 1.5f) << "no idle motion";
        EXPECT_LT(most, 60.f) << "an idle, not a flail";
        EXPECT_TRUE(l.problems.empty()) << l.problems.front();
    }
}

TEST(Figures, TheDeadFishFloatsBellyUpAtTheTopOfTheTankLit) {
    ContentScene l("SampleScene.json", 1);
    ASSERT_TRUE(l.error.empty()) << l.error;
    Scene& s = l.engine.scene();
    GameObject* dead = s.findByPath("Tank/DeadFish");
    GameObject* glass = s.findByPath("Tank/Glass");
    ASSERT_TRUE(dead && glass);
    dead->SetActive(true);
    l.engine.step(1.f / 60);

    GameObject* fishObject = s.findByPath("Tank/DeadFish/Body");
    GameObject* bellyObject = s.findByPath("Tank/DeadFish/Body/Belly");
    GameObject* bodyObject = s.findByPath("Tank/DeadFish/Body/Body");
    GameObject* lampObject = s.findByPath("Tank/DeadFish/Lit");
    ASSERT_TRUE(fishObject && bellyObject && bodyObject && lampObject);
    const Transform& fish = fishObject->transform();
    EXPECT_LT(fish.up().y, -0.9f) << "not turned over";
    // The pale belly is the highest part of it.
    Vec3 belly = bellyObject->transform().position();
    EXPECT_GT(belly.y, fish.position().y + 0.02f);
    // Just under the surface: the glass's top is at 1.7 m.
    float top = glass->transform().position().y + glass->transform().localScale().y / 2;
    EXPECT_FLOAT_EQ(top, 1.7f);
    EXPECT_GT(fish.position().y, 1.5f);
    EXPECT_LT(fish.position().y + 0.09f, top);
    // Dead: grey, not glowing.
    auto* body = bodyObject->GetComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_LT(body->color.r - body->color.b, 0.15f);
    EXPECT_FLOAT_EQ(body->emission.r, 0.f);
    // Lit: a lamp of its own within half a metre, shown with it.
    auto* lamp = lampObject->GetComponent<Light>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->enabled);
    EXPECT_LT(glm::length(lamp->transform().position() - fish.position()), 0.6f);
    EXPECT_GT(lamp->range, 1.f);

    // The living fish swims side on to the dining room (along the tank), its tail beating.
    GameObject* living = s.findByPath("Tank/NormalFish/RelaxedFish");
    ASSERT_NE(living, nullptr);
    const Transform& alive = living->transform();
    EXPECT_GT(std::fabs(alive.forward().z), 0.95f);
    EXPECT_GT(alive.up().y, 0.95f);
}

TEST(Figures, TheWindowOnTheStreetKeepsTheDiningRoomClosed) {
    // Rays from inside the dining room out east, through the window and on either side of it,
    // at the height of the feet, the waist, the head and above: each stops in the east wall
    // (x 8.0 to 8.2, the glass in its middle), none reaches the street.
    ContentScene l("SampleScene.json", 1);
    ASSERT_TRUE(l.error.empty()) << l.error;
    for (float z : {-8.5f, -6.5f, -4.8f, -3.0f, 0.5f})
        for (float y : {0.3f, 1.2f, 1.9f, 3.2f}) {
            SCOPED_TRACE("z " + std::to_string(z) + " y " + std::to_string(y));
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Ray{{6.f, y, z}, {1, 0, 0}}, hit, 20.f));
            EXPECT_GE(hit.point.x, 7.99f) << hit.gameObject()->name;
            EXPECT_LE(hit.point.x, 8.2f) << hit.gameObject()->name;
        }
    // The street outside is there to be seen: the lamp's head glows.
    GameObject* head = l.engine.scene().findByPath("Dining/Room/Street/LampHead");
    ASSERT_NE(head, nullptr);
    EXPECT_GT(head->GetComponent<MeshRenderer>()->emission.r, 0.5f);
}
