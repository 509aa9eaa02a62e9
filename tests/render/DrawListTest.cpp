#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/postfx/PostFx.h"
#include "engine/render/DrawList.h"
#include "platform/components.h"
#include "tests/render/RenderFixtures.h"

namespace pf::render {
namespace {

using pf::testing::Add;
using pf::testing::Shape;
using S = MeshRenderer::Shape;

// An engine with an empty scene and a camera at the origin looking along +Z.
class DrawListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto s = std::make_unique<Scene>("DrawListTest");
        scene = s.get();
        engine.setScene(std::move(s));
        eye = scene->createObject("Eye");
        camera = Add<Camera>(*scene, eye);
    }
    const DrawList& build(BuildOptions o = {}) {
        builder.build(*scene, o, list);
        return list;
    }
    // Lights made for one case of a table, and taken away again before the next.
    struct LightAt {
        Light::Type type;
        Vec3 at;
        bool shadows;
    };
    std::vector<GameObject*> place(const std::vector<LightAt>& lights, float range) {
        std::vector<GameObject*> made;
        for (const LightAt& s : lights) {
            GameObject* o = scene->createObject("Light");
            o->transform().setLocalPosition(s.at);
            auto* l = Add<Light>(*scene, o);
            l->type = s.type;
            l->shadows = s.shadows;
            l->range = range;
            made.push_back(o);
        }
        return made;
    }
    void removeAll(const std::vector<GameObject*>& made) {
        for (GameObject* m : made) Destroy(m);
        scene->flushDestroys();
    }
    int instancesIn(const std::vector<Batch>& batches) const {
        int n = 0;
        for (const Batch& b : batches) n += b.count;
        return n;
    }

    Engine engine;
    Scene* scene = nullptr;
    GameObject* eye = nullptr;
    Camera* camera = nullptr;
    DrawListBuilder builder;
    DrawList list;
};

// Three separate lookups must name the same camera: `Camera::main()`, the builder and
// `ActivePostLayer()`. If they differed, the picture would be drawn from one camera with the
// effects of another.
TEST_F(DrawListTest, ScriptsRendererAndEffectLayerAgreeOnWhichCameraDraws) {
    // Eye (depth 0, from SetUp) plus two more cameras, each with an effect layer.
    GameObject* second = scene->createObject("Second");
    GameObject* third = scene->createObject("Third");
    Camera* cams[3] = {camera, Add<Camera>(*scene, second), Add<Camera>(*scene, third)};
    GameObject* objects[3] = {eye, second, third};
    for (GameObject* o : objects) o->AddComponent<PostProcessLayer>();
    struct Case {
        const char* what;
        float depths[3];
        bool enabled[3];
        bool active[3];
        int draws;  // index, -1: none
    };
    // The highest depth wins among cameras that are enabled and in an active object. In the fourth
    // row depth 5 is in an inactive object, so depth 2 wins; among -2, -1 and -3 it is -1.
    const Case cases[] = {
        {"deepest wins", {0, 2, 1}, {true, true, true}, {true, true, true}, 1},
        {"a tie goes to the first in the scene",
         {3, 3, 1},
         {true, true, true},
         {true, true, true},
         0},
        {"a disabled camera never draws", {0, 2, 1}, {true, false, true}, {true, true, true}, 2},
        {"nor one in an inactive object", {0, 2, 5}, {true, true, true}, {true, true, false}, 1},
        {"negative depths", {-2, -1, -3}, {true, true, true}, {true, true, true}, 1},
        {"none at all", {0, 0, 0}, {false, false, false}, {true, true, true}, -1},
    };
    for (const Case& c : cases) {
        // Each row sets depth, enabled and active for all three cameras, so nothing carries over
        // from the row before.
        for (int i = 0; i < 3; ++i) {
            cams[i]->depth = c.depths[i];
            cams[i]->enabled = c.enabled[i];
            objects[i]->SetActive(c.active[i]);
        }
        const Camera* expected = c.draws >= 0 ? cams[c.draws] : nullptr;
        EXPECT_EQ(Camera::main(), expected) << c.what;
        // This build must come before the `hasCamera` check, which reads the list it fills.
        EXPECT_EQ(build().cameraComponent, expected) << c.what;
        EXPECT_EQ(list.hasCamera, expected != nullptr) << c.what;
        const PostProcessLayer* layer = ActivePostLayer();
        if (expected) {
            ASSERT_NE(layer, nullptr) << c.what;
            // Each object has its own layer, so the layer's owner tells which camera the effects
            // follow.
            EXPECT_EQ(&layer->gameObject(), objects[c.draws]) << c.what;
        } else {
            EXPECT_EQ(layer, nullptr) << c.what;
        }
    }
}

TEST_F(DrawListTest, ShapesOfOneKindShareOneDrawCallWhateverTheirColours) {
    // Nine cubes at depths 5 to 13, each with a different red value. One batch for them all shows
    // that colour does not split a batch.
    for (int i = 0; i < 9; ++i)
        Shape(*scene, "Box", S::Cube, {float(i % 3) - 1, 0, 5.f + float(i)}, Vec3(0.5f),
              {0.1f * float(i), 0.5f, 0.2f, 1});
    for (int i = 0; i < 4; ++i)
        Shape(*scene, "Ball", S::Sphere, {0, 1, 6.f + float(i)}, Vec3(0.5f), {1, 0, 0, 1});
    const DrawList& d = build();
    ASSERT_EQ(d.opaque.size(), 2u);
    EXPECT_EQ(d.opaque[0].shape, S::Cube);
    EXPECT_EQ(d.opaque[0].count, 9);
    EXPECT_EQ(d.opaque[1].shape, S::Sphere);
    EXPECT_EQ(d.opaque[1].count, 4);
    EXPECT_EQ(d.drawCalls(), 3);  // and one for the contact shadows under them all
    // Nine cubes and four spheres. The camera is at the origin looking along +Z, so the z
    // translation, `model[14]`, serves as the depth in the order check below.
    EXPECT_EQ(d.stats.renderers, 13);
    // Inside a batch, nearest first (cheaper depth testing).
    for (const Batch& b : d.opaque)
        for (int i = 1; i < b.count; ++i)
            EXPECT_LE(d.instances[b.first + i - 1].model[14], d.instances[b.first + i].model[14]);
    // Colours and emission ride in the instance.
    EXPECT_FLOAT_EQ(d.instances[d.opaque[1].first].color[0], 1);
}

// Two kinds of left out. Inactive, disabled and under an inactive parent are not counted as
// renderers at all; behind, far aside and beyond the far plane are counted and then culled.
TEST_F(DrawListTest, LeavesOutWhatCannotBeSeen) {
    Shape(*scene, "Ahead", S::Cube, {0, 0, 5}, Vec3(1), {1, 1, 1, 1});
    Shape(*scene, "Behind", S::Cube, {0, 0, -5}, Vec3(1), {1, 1, 1, 1});
    Shape(*scene, "FarAside", S::Cube, {40, 0, 5}, Vec3(1), {1, 1, 1, 1});
    Shape(*scene, "BeyondFar", S::Cube, {0, 0, 500}, Vec3(1), {1, 1, 1, 1});
    GameObject* off = Shape(*scene, "Inactive", S::Cube, {0, 0, 6}, Vec3(1), {1, 1, 1, 1});
    off->SetActive(false);
    GameObject* hidden = Shape(*scene, "Disabled", S::Cube, {0, 0, 7}, Vec3(1), {1, 1, 1, 1});
    hidden->GetComponent<MeshRenderer>()->enabled = false;
    GameObject* parent = scene->createObject("Parent");
    Shape(*scene, "UnderInactive", S::Cube, {0, 0, 8}, Vec3(1), {1, 1, 1, 1}, &parent->transform());
    // The child itself stays active; it drops out because its parent is not.
    parent->SetActive(false);
    const DrawList& d = build();
    // Seven shapes were made and three are switched off, which leaves four. Three of those are out
    // of view, so one is drawn.
    EXPECT_EQ(d.stats.renderers, 4);
    EXPECT_EQ(d.stats.culled, 3);
    EXPECT_EQ(instancesIn(d.opaque), 1);
}

// Blending depends on order, so transparent shapes go from far to near, and shapes merge just
// where they are neighbours in that order. By depth it is sphere 9, cube 6, cube 3, so the cubes
// can share a batch. A sphere between them would keep them apart.
TEST_F(DrawListTest, TransparentShapesDrawFarthestFirstAfterTheOpaqueOnes) {
    Shape(*scene, "Near", S::Cube, {0, 0, 3}, Vec3(1), {1, 1, 1, 0.5f});
    Shape(*scene, "Far", S::Sphere, {0, 0, 9}, Vec3(1), {1, 1, 1, 0.5f});
    Shape(*scene, "Middle", S::Cube, {0, 0, 6}, Vec3(1), {1, 1, 1, 0.5f});
    Shape(*scene, "Solid", S::Cube, {0, 0, 12}, Vec3(1), {1, 1, 1, 1});
    const DrawList& d = build();
    ASSERT_EQ(d.transparent.size(), 2u);  // sphere, then the two cubes merged
    EXPECT_EQ(d.transparent[0].shape, S::Sphere);
    EXPECT_EQ(d.transparent[1].count, 2);
    // The merged batch keeps the order inside it: the cube at depth 6 comes before the one at 3.
    EXPECT_FLOAT_EQ(d.instances[d.transparent[1].first].model[14], 6);
    EXPECT_EQ(instancesIn(d.opaque), 1);
}

// A negative scale on one axis turns the triangles' winding round, so front and back faces swap.
// One draw call has one winding setting, hence a batch of its own even for the same shape.
TEST_F(DrawListTest, MirroredShapesGetTheirOwnBatch) {
    Shape(*scene, "Plain", S::Cube, {0, 0, 5}, Vec3(1), {1, 1, 1, 1});
    Shape(*scene, "Mirrored", S::Cube, {1, 0, 5}, {-1, 1, 1}, {1, 1, 1, 1});
    const DrawList& d = build();
    ASSERT_EQ(d.opaque.size(), 2u);
    EXPECT_NE(d.opaque[0].mirrored, d.opaque[1].mirrored);
}

TEST_F(DrawListTest, ViewFollowsTheMainCameraAndItsFieldOfView) {
    eye->transform().setLocalPosition({1, 2, 3});
    eye->transform().setLocalEulerAngles({0, 90, 0});  // yaw right: looking along +X
    camera->fieldOfView = 70;
    // A second camera of lower depth does not draw; one of higher depth but disabled neither.
    GameObject* other = scene->createObject("Other");
    Add<Camera>(*scene, other)->depth = -1;
    GameObject* off = scene->createObject("Off");
    auto* offCam = Add<Camera>(*scene, off);
    offCam->depth = 5;
    offCam->enabled = false;
    BuildOptions o;
    o.width = 200;
    o.height = 100;
    const DrawList& d = build(o);
    ASSERT_TRUE(d.hasCamera);
    EXPECT_EQ(d.cameraComponent, Camera::main());
    EXPECT_EQ(d.cameraComponent, camera);
    EXPECT_FLOAT_EQ(d.camera.aspect, 2);
    EXPECT_NEAR(glm::distance(d.camera.forward, Vec3(1, 0, 0)), 0, 1e-5);
    // A point ahead lands in the middle of the screen, one to the right on the right half.
    Vec4 ahead = d.camera.viewProj * Vec4(11, 2, 3, 1);
    EXPECT_NEAR(ahead.x / ahead.w, 0, 1e-5);
    EXPECT_NEAR(ahead.y / ahead.w, 0, 1e-5);
    Vec4 right = d.camera.viewProj * Vec4(11, 2, 2, 1);  // right of a +X look is -Z
    EXPECT_GT(right.x / right.w, 0.05f);
    Vec4 up = d.camera.viewProj * Vec4(11, 3, 3, 1);
    EXPECT_GT(up.y / up.w, 0.05f);
    float tanHalf = 1 / d.camera.proj[1][1];
    EXPECT_NEAR(std::atan(tanHalf) * 2, glm::radians(70.f), 1e-4);
}

// Reprojection compares frames, so its matrix has to leave the jitter out, or a still picture
// would seem to move by it.
TEST_F(DrawListTest, JitterMovesTheProjectionByPixelsButNotTheReprojection) {
    BuildOptions o;
    o.width = 100;
    o.height = 50;
    o.jitter = {0.5f, -0.25f};
    const DrawList& d = build(o);
    Vec4 p = d.camera.viewProj * Vec4(0, 0, 10, 1);
    Vec4 q = d.camera.unjitteredViewProj * Vec4(0, 0, 10, 1);
    // The screen is 2 units wide in these coordinates, so 100 pixels make 50 pixels a unit: a
    // jitter of 0.5 pixels is a shift of 0.01, and 0.01 * 50 = 0.5. For the height of 50 the
    // factor is 25.
    EXPECT_NEAR((p.x / p.w - q.x / q.w) * 50, 0.5f, 1e-4);    // half a pixel of 100
    EXPECT_NEAR((p.y / p.w - q.y / q.w) * 25, -0.25f, 1e-4);  // a quarter of 50
}

TEST_F(DrawListTest, NoCameraDrawsNothingOnTheScenesClearColour) {
    Destroy(eye);
    // The flush completes the destroy, so the build finds no camera left.
    scene->flushDestroys();
    GameObject* look = scene->createObject("Look");
    auto* l = Add<SceneLighting>(*scene, look);
    l->clearColor = {0.2f, 0.1f, 0, 1};
    // This box would be in view of the fixture's camera, so an empty instance list is due to the
    // missing camera and not to an empty scene.
    Shape(*scene, "Box", S::Cube, {0, 0, 5}, Vec3(1), {1, 1, 1, 1});
    const DrawList& d = build();
    EXPECT_FALSE(d.hasCamera);
    EXPECT_TRUE(d.instances.empty());
    EXPECT_EQ(d.clearColor, l->clearColor);
}

TEST_F(DrawListTest, KeepsTheMostImportantLightsUpToTheLimit) {
    auto light = [&](const char* name, Light::Type type, Vec3 at, float intensity) {
        GameObject* o = scene->createObject(name);
        o->transform().setLocalPosition(at);
        auto* l = Add<Light>(*scene, o);
        l->type = type;
        l->intensity = intensity;
        l->range = 6;
        return l;
    };
    light("Sun", Light::Type::Directional, {0, 10, 0}, 0.2f);
    light("Near", Light::Type::Point, {0, 0, 2}, 1);
    light("Mid", Light::Type::Point, {0, 0, 8}, 1);
    light("Far", Light::Type::Point, {0, 0, 30}, 1);
    light("Behind", Light::Type::Point, {0, 0, -20}, 5);  // its reach misses the view
    light("Off", Light::Type::Point, {0, 0, 3}, 1)->enabled = false;
    light("Dark", Light::Type::Point, {0, 0, 3}, 0);
    BuildOptions o;
    o.maxLights = 3;
    const DrawList& d = build(o);
    ASSERT_EQ(d.lights.size(), 3u);
    EXPECT_EQ(d.lights[0].type, Light::Type::Directional);
    EXPECT_EQ(d.lights[1].position, Vec3(0, 0, 2));
    EXPECT_EQ(d.lights[2].position, Vec3(0, 0, 8));
    EXPECT_EQ(d.stats.lightsSeen, 5);
}

TEST_F(DrawListTest, SpotConeHasASoftRimInsideItsAngle) {
    GameObject* o = scene->createObject("Spot");
    auto* l = Add<Light>(*scene, o);
    l->type = Light::Type::Spot;
    l->spotAngle = 60;
    l->color = {1, 0.5f, 0.25f, 1};
    l->intensity = 2;
    const DrawList& d = build();
    ASSERT_EQ(d.lights.size(), 1u);
    // The cone angle is the full width, so the edge is at 30 degrees from the axis, and cos 30 is
    // 0.866.
    EXPECT_NEAR(d.lights[0].cosOuter, 0.866025f, 1e-5);  // half of the 60 degree cone
    // A larger cosine means a smaller angle, so the inner edge lies inside the outer one. Staying
    // below 1 keeps it wider than the bare axis, which leaves room for the light to fade between
    // the two.
    EXPECT_GT(d.lights[0].cosInner, d.lights[0].cosOuter);
    EXPECT_LT(d.lights[0].cosInner, 1);
    // Intensity is already multiplied in: (1, 0.5, 0.25) times 2. A light without rotation points
    // along +Z.
    EXPECT_EQ(d.lights[0].color, Vec3(2, 1, 0.5f));
    EXPECT_EQ(d.lights[0].direction, Vec3(0, 0, 1));
}

// Which light gets the one shadow map.
TEST_F(DrawListTest, ShadowGoesToAFlaggedSpotElseTheSunElseTheHandHeldTorch) {
    struct Case {
        const char* what;
        std::vector<LightAt> lights;
        bool shadowsAllowed;
        int expected;  // index into `lights`, -1 none
    };
    using T = Light::Type;
    const Case cases[] = {
        {"flagged spot beats flagged sun",
         {{T::Directional, {0, 9, 0}, true}, {T::Spot, {0, 2, 6}, true}},
         true,
         1},
        {"nearest flagged spot", {{T::Spot, {0, 0, 9}, true}, {T::Spot, {0, 0, 4}, true}}, true, 1},
        {"flagged sun beats an unflagged torch",
         {{T::Spot, {0.2f, -0.2f, 0}, false}, {T::Directional, {0, 9, 0}, true}},
         true,
         1},
        {"the hand-held torch when nothing is flagged",
         {{T::Spot, {0, 0, 5}, false}, {T::Spot, {0.2f, -0.2f, 0.1f}, false}},
         true,
         1},
        {"no unflagged light far from the eye", {{T::Spot, {0, 0, 5}, false}}, true, -1},
        {"point lights never", {{T::Point, {0, 0, 1}, true}}, true, -1},
        {"none when the preset has no shadows", {{T::Spot, {0, 0, 4}, true}}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<GameObject*> made = place(c.lights, 20);
        BuildOptions o;
        o.shadows = c.shadowsAllowed;
        const DrawList& d = build(o);
        if (c.expected < 0) {
            EXPECT_EQ(d.shadow.light, -1);
        } else {
            ASSERT_GE(d.shadow.light, 0);
            EXPECT_EQ(d.lights[d.shadow.light].position, c.lights[c.expected].at);
            EXPECT_TRUE(d.lights[d.shadow.light].shadowed);
        }
        for (const LightData& l : d.lights)
            EXPECT_EQ(l.shadowed, d.shadow.light >= 0 && &l == &d.lights[d.shadow.light]);
        removeAll(made);
    }
}

// Which lamp gets the second map, beside the torch's, on the presets that draw it.
TEST_F(DrawListTest, TheLampMapGoesToTheFirstFlaggedLampBesideTheTorch) {
    struct Case {
        const char* what;
        std::vector<LightAt> lamps;  // beside a flagged torch in the eye's hand
        bool lampShadowsAllowed;
        int expected;  // index into `lamps`, -1 none
    };
    using T = Light::Type;
    const Case cases[] = {
        {"a flagged ceiling lamp", {{T::Point, {0, 2.5f, 3}, true}}, true, 0},
        {"a flagged spot lamp", {{T::Spot, {0, 2.5f, 3}, true}}, true, 0},
        {"the nearer of two flagged lamps",
         {{T::Point, {0, 2.5f, 9}, true}, {T::Point, {0, 2.5f, 3}, true}},
         true,
         1},
        {"an unflagged lamp never", {{T::Point, {0, 2.5f, 3}, false}}, true, -1},
        {"the sky never", {{T::Directional, {0, 9, 0}, true}}, true, -1},
        {"none on a preset without it", {{T::Point, {0, 2.5f, 3}, true}}, false, -1},
    };
    GameObject* hand = scene->createObject("Torch", &eye->transform());
    hand->transform().setLocalPosition({0.2f, -0.2f, 0.1f});
    auto* torch = Add<Light>(*scene, hand);
    torch->type = Light::Type::Spot;
    torch->shadows = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<GameObject*> made = place(c.lamps, 8);
        BuildOptions o;
        o.lampShadows = c.lampShadowsAllowed;
        const DrawList& d = build(o);
        ASSERT_GE(d.shadow.light, 0);
        EXPECT_TRUE(d.lights[d.shadow.light].handHeld) << "the torch keeps its own map";
        if (c.expected < 0) {
            EXPECT_EQ(d.lampShadow.light, -1);
        } else {
            ASSERT_GE(d.lampShadow.light, 0);
            EXPECT_EQ(d.lights[d.lampShadow.light].position, c.lamps[c.expected].at);
        }
        for (int i = 0; i < int(d.lights.size()); ++i)
            EXPECT_EQ(d.lights[i].shadowed, i == d.shadow.light || i == d.lampShadow.light);
        removeAll(made);
    }
}

// Walking from one flagged lamp to another and back: the lamp with the map keeps it until the
// other matters half as much again, so the shadows do not pop between them at the midpoint.
TEST_F(DrawListTest, TheLampMapStaysWithItsLampUntilAnotherMattersMuchMore) {
    GameObject* hand = scene->createObject("Torch", &eye->transform());
    hand->transform().setLocalPosition({0.2f, -0.2f, 0.1f});
    auto* torch = Add<Light>(*scene, hand);
    torch->type = Light::Type::Spot;
    torch->shadows = true;
    const Vec3 first{0, 2.5f, 3}, second{0, 2.5f, 9};
    for (Vec3 at : {first, second}) {
        GameObject* o = scene->createObject("Lamp");
        o->transform().setLocalPosition(at);
        auto* l = Add<Light>(*scene, o);
        l->type = Light::Type::Point;
        l->shadows = true;
        l->range = 8;
    }
    struct Step {
        const char* what;
        float eyeZ;  // walking along the hall under both, looking on down it
        Vec3 mapped;
    };
    const Step steps[] = {
        {"under the first", 0, first},
        {"past the midpoint: the second a little nearer", 6.5f, first},
        {"under the second", 9.5f, second},
        {"back past the midpoint: the first a little nearer", 5, second},
        {"back under the first", 0, first},
    };
    BuildOptions o;
    o.lampShadows = true;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        eye->transform().setLocalPosition({0, 1.6f, s.eyeZ});
        const DrawList& d = build(o);
        ASSERT_EQ(d.lights.size(), 3u) << "the torch and both lamps light the view";
        ASSERT_GE(d.lampShadow.light, 0);
        EXPECT_EQ(d.lights[d.lampShadow.light].position, s.mapped);
    }
}

// A ceiling lamp shades what stands under it: its map looks down, so a table below casts and
// a box above the lamp does not.
TEST_F(DrawListTest, ACeilingLampsMapTakesWhatStandsUnderIt) {
    GameObject* o = scene->createObject("Lamp");
    o->transform().setLocalPosition({0, 2.8f, 4});
    auto* l = Add<Light>(*scene, o);
    l->shadows = true;
    l->range = 8;
    Shape(*scene, "Table", S::Cube, {1.5f, 0.8f, 4}, {1.2f, 0.1f, 0.8f}, {1, 1, 1, 1});
    Shape(*scene, "Loft", S::Cube, {0, 5, 4}, Vec3(1), {1, 1, 1, 1});
    BuildOptions opt;
    opt.lampShadows = true;
    const DrawList& d = build(opt);
    ASSERT_EQ(d.lampShadow.light, 0);
    EXPECT_EQ(instancesIn(d.lampShadow.casters), 1);
    EXPECT_GT(d.lampShadow.fov, 90) << "wide enough for the floor round the lamp";
    Vec4 underTable = d.lampShadow.viewProj * Vec4(1.5f, 0, 4, 1);
    EXPECT_LT(std::abs(underTable.x / underTable.w), 1);
    EXPECT_LT(std::abs(underTable.y / underTable.w), 1);
}

TEST_F(DrawListTest, ShadowCastersIncludeShapesOutOfViewButInTheLightsReach) {
    GameObject* o = scene->createObject("Torch");
    auto* l = Add<Light>(*scene, o);
    l->type = Light::Type::Spot;
    l->shadows = true;
    l->range = 10;
    Shape(*scene, "InBeam", S::Cube, {0, 0, 4}, Vec3(1), {1, 1, 1, 1});
    GameObject* noCast = Shape(*scene, "NoCast", S::Cube, {0, 1, 4}, Vec3(1), {1, 1, 1, 1});
    noCast->GetComponent<MeshRenderer>()->castShadows = false;
    Shape(*scene, "Glass", S::Cube, {0, -1, 4}, Vec3(1), {1, 1, 1, 0.3f});
    Shape(*scene, "OutOfReach", S::Cube, {0, 0, 30}, Vec3(1), {1, 1, 1, 1});
    // Turn the camera away: the beam's shapes still cast.
    eye->transform().setLocalEulerAngles({0, 180, 0});
    const DrawList& d = build();
    EXPECT_EQ(instancesIn(d.opaque), 0);
    EXPECT_EQ(instancesIn(d.shadow.casters), 1);
}

TEST_F(DrawListTest, AnOutlineMarksItsObjectsShapesAndItsChildren) {
    GameObject* crate = Shape(*scene, "Crate", S::Cube, {0, 0, 5}, Vec3(1), {1, 1, 1, 1});
    Shape(*scene, "Lid", S::Cube, {0, 0.6f, 0}, Vec3(0.5f), {1, 1, 1, 1}, &crate->transform());
    Shape(*scene, "Other", S::Sphere, {2, 0, 5}, Vec3(1), {1, 1, 1, 1});
    auto* outline = Add<Outline>(*scene, crate);
    ASSERT_NE(outline, nullptr);
    outline->color = {1, 0, 1, 1};
    outline->width = 6;
    EXPECT_TRUE(build().outlined.empty());  // off until the game switches it on

    outline->enabled = true;
    const DrawList& d = build();
    ASSERT_EQ(d.outlined.size(), 1u);
    // The crate and its lid are both cubes and so share one batch; the sphere has no outline above
    // it.
    EXPECT_EQ(d.outlined[0].count, 2);
    const Instance& i = d.instances[d.outlined[0].first];
    // In the outline pass an instance carries the outline's colour instead of the shape's white,
    // and the width travels in the fourth emission value.
    EXPECT_FLOAT_EQ(i.color[0], 1);
    EXPECT_FLOAT_EQ(i.color[1], 0);
    EXPECT_FLOAT_EQ(i.emission[3], 6);
    EXPECT_FLOAT_EQ(d.maxOutlineWidth, 6);
    EXPECT_EQ(d.drawCalls(), 4);  // cubes, sphere, the outline mask, the contact shadows
}

TEST_F(DrawListTest, AMarkerWithATargetOutlinesTheTargetWhileItIsShown) {
    // The story shows and hides the marker; the crate it points at wears its outline.
    GameObject* crate = Shape(*scene, "Crate", S::Cube, {0, 0, 5}, Vec3(1), {1, 1, 1, 1});
    Shape(*scene, "Lid", S::Cube, {0, 0.6f, 0}, Vec3(0.5f), {1, 1, 1, 1}, &crate->transform());
    Shape(*scene, "Other", S::Sphere, {2, 0, 5}, Vec3(1), {1, 1, 1, 1});
    GameObject* marker = scene->createObject("Marker");
    auto* outline = Add<Outline>(*scene, marker);
    outline->enabled = true;
    outline->color = {0, 1, 1, 1};
    outline->width = 3;
    outline->target = crate;
    struct Case {
        const char* what;
        bool shown;
        int outlined;
    };
    const Case cases[] = {{"shown", true, 2}, {"hidden", false, 0}, {"shown again", true, 2}};
    for (const Case& c : cases) {
        marker->SetActive(c.shown);
        const DrawList& d = build();
        int n = 0;
        for (const Batch& b : d.outlined) {
            n += b.count;
            EXPECT_FLOAT_EQ(d.instances[b.first].color[1], 1) << c.what;
            EXPECT_FLOAT_EQ(d.instances[b.first].color[0], 0) << c.what;
        }
        EXPECT_EQ(n, c.outlined) << c.what;
    }
}

// The search goes from the shape up through its parents and stops at the first outline that is
// enabled; a disabled one is passed over and does not block those above it.
TEST_F(DrawListTest, TheNearestEnabledOutlineAboveAShapeIsTheOneItWears) {
    // Shelf > Box > Can: outlines on the shelf and the box; the can sits in the box.
    GameObject* shelf = Shape(*scene, "Shelf", S::Cube, {0, 0, 6}, Vec3(1), {1, 1, 1, 1});
    GameObject* box =
        Shape(*scene, "Box", S::Cube, {0, 1, 0}, Vec3(0.5f), {1, 1, 1, 1}, &shelf->transform());
    Shape(*scene, "Can", S::Cylinder, {0, 0.5f, 0}, Vec3(0.3f), {1, 1, 1, 1}, &box->transform());
    auto* outer = Add<Outline>(*scene, shelf);
    auto* inner = Add<Outline>(*scene, box);
    outer->color = {1, 0, 0, 1};
    outer->width = 4;
    inner->color = {0, 0, 1, 1};
    inner->width = 9;
    struct Case {
        const char* what;
        bool outerOn, innerOn;
        int red, blue;  // outlined instances of each colour
    };
    // With the box's outline off, shelf, box and can are all red, which makes 3. With just the
    // box's on, the shelf wears none, because an outline reaches down and not up.
    const Case cases[] = {
        {"both on: the box and the can wear the box's", true, true, 1, 2},
        {"the box's off: the shelf's reaches down", true, false, 3, 0},
        {"only the box's", false, true, 0, 2},
        {"none", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        outer->enabled = c.outerOn;
        inner->enabled = c.innerOn;
        const DrawList& d = build();
        int red = 0, blue = 0;
        // Walks the batches' ranges, since `instances` also holds the same shapes for the opaque
        // pass. Red is (1, 0, 0) and blue (0, 0, 1), so the first value tells them apart.
        for (const Batch& b : d.outlined)
            for (int i = b.first; i < b.first + b.count; ++i)
                (d.instances[i].color[0] > 0.5f ? red : blue) += 1;
        EXPECT_EQ(red, c.red) << c.what;
        EXPECT_EQ(blue, c.blue) << c.what;
        // The largest width counts outlines in use: 9 when the box's is on, 4 when just the
        // shelf's is, and 0 with none.
        EXPECT_FLOAT_EQ(d.maxOutlineWidth, c.blue ? 9.f : c.red ? 4.f : 0.f) << c.what;
    }
}

TEST_F(DrawListTest, SolidFurnitureCastsContactShadowsFloorsAndFlatThingsDoNot) {
    struct Case {
        const char* what;
        S shape;
        Vec3 position, scale;
        float alpha;
        bool casts;
        int boxes;
    };
    // The floor and the long wall are solid cubes that cast shadows, so it is their size that
    // rules them out. The rug is a flat plane, the glass is transparent, and the last row is out
    // of view.
    const Case cases[] = {
        {"a table top", S::Cube, {0, 0.75f, 5}, {1.2f, 0.06f, 0.8f}, 1, true, 1},
        {"a stool's leg", S::Cylinder, {0, 0.2f, 5}, {0.05f, 0.2f, 0.05f}, 1, true, 1},
        {"a floor", S::Cube, {0, -0.1f, 5}, {8, 0.2f, 10}, 1, true, 0},
        {"a long wall", S::Cube, {0, 1.5f, 5}, {8, 3, 0.2f}, 1, true, 0},
        {"a rug", S::Plane, {0, 0.01f, 5}, {0.1f, 1, 0.1f}, 1, true, 0},
        {"glass", S::Cube, {0, 0.75f, 5}, {0.5f, 0.5f, 0.5f}, 0.5f, true, 0},
        {"one that casts no shadow", S::Cube, {0, 0.75f, 5}, {0.5f, 0.5f, 0.5f}, 1, false, 0},
        {"behind the eye", S::Cube, {0, 0.75f, -6}, {0.5f, 0.5f, 0.5f}, 1, true, 0},
    };
    for (const Case& c : cases) {
        GameObject* o = Shape(*scene, c.what, c.shape, c.position, c.scale, {1, 1, 1, c.alpha});
        o->GetComponent<MeshRenderer>()->castShadows = c.casts;
        const DrawList& d = build();
        EXPECT_EQ(instancesIn(d.contacts), c.boxes) << c.what;
        // Switched off rather than destroyed, which is enough to keep it out of the next row's
        // count.
        o->SetActive(false);
    }
    // The table's box: its footprint, its underside, reaching down to the floor.
    Shape(*scene, "Table", S::Cube, {1, 0.75f, 5}, {1.2f, 0.06f, 0.8f}, {1, 1, 1, 1});
    const DrawList& d = build();
    ASSERT_EQ(instancesIn(d.contacts), 1);
    const Instance& box = d.instances[d.contacts[0].first];
    // For this pass the colour values hold the box's measures. The table is 1.2 by 0.8, so the
    // halves are 0.6 and 0.4; its underside is 0.75 - 0.06 / 2 = 0.72.
    EXPECT_NEAR(box.color[0], 0.6f, 1e-5);                    // half the width
    EXPECT_NEAR(box.color[1], 0.4f, 1e-5);                    // half the depth
    EXPECT_NEAR(box.color[2], 0.72f, 1e-5);                   // the underside
    EXPECT_NEAR(box.color[3], 1.5f, 1e-5);                    // reaches past the floor
    // `model[13]` is the height of the box's centre: half the reach of 1.5 below the underside,
    // raised by 0.01, which gives -0.02.
    EXPECT_NEAR(box.model[13], 0.72f - 0.75f + 0.01f, 1e-5);  // the box hangs below it
    BuildOptions off;
    off.contactShadows = false;
    // This build refills the list that `d` and `box` point into, so it has to follow the checks on
    // them.
    EXPECT_EQ(instancesIn(build(off).contacts), 0);
}

TEST_F(DrawListTest, SceneLightingSetsAmbientFogAndClear) {
    GameObject* look = scene->createObject("Look");
    auto* l = Add<SceneLighting>(*scene, look);
    l->ambient = {0.1f, 0.2f, 0.3f, 1};
    l->fogColor = {0.3f, 0.2f, 0.1f, 1};
    l->fogDensity = 0.5f;
    l->clearColor = {0, 0, 1, 1};
    const DrawList& d = build();
    // Ambient and fog colour lose their alpha in the list, while the clear colour keeps all four
    // values.
    EXPECT_EQ(d.ambient, Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(d.fogColor, Vec3(0.3f, 0.2f, 0.1f));
    EXPECT_FLOAT_EQ(d.fogDensity, 0.5f);
    EXPECT_EQ(d.clearColor, l->clearColor);
}

TEST_F(DrawListTest, ASteadyFrameReusesItsBuffers) {
    pf::testing::BuildDarkRoom(*scene);
    build();
    // Taken after a first build has grown the buffer to fit the room. If a later build had to grow
    // it or used a new one, the address or the capacity would change.
    const Instance* data = list.instances.data();
    size_t capacity = list.instances.capacity();
    // The scene does not change between these builds, so each needs the same room as the first.
    for (int i = 0; i < 5; ++i) build();
    EXPECT_EQ(list.instances.data(), data);
    EXPECT_EQ(list.instances.capacity(), capacity);
}

}  // namespace
}  // namespace pf::render
