// The renderer on a real (virtual) display: pixels read back from drawn frames.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystemImpl.h"
#include "engine/postfx/PostFx.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shaders.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/UiSystem.h"
#include "platform/components.h"
#include "platform/particles.h"
#include "platform/postfx.h"
#include "platform/ui.h"
#include "tests/render/GlCallCounter.h"
#include "tests/render/GlTestSupport.h"
#include "tests/render/RenderFixtures.h"

// SDL's desktop-bus connection keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace pf::render {
namespace {

using pf::testing::Add;
using pf::testing::Shape;
using S = MeshRenderer::Shape;

// The window, the engine's screen and the readback share this size. Pixel thresholds and sample
// positions below are worked out for it, so a change here means recalculating them.
constexpr int kW = 320, kH = 180;

// Weighs the stored bytes as they are, without undoing any gamma; alpha is ignored. The weights
// add up to 1, so white gives 1, pure green about 0.72 and pure blue about 0.07.
float luma(const uint8_t* p) {
    return (0.2126f * float(p[0]) + 0.7152f * float(p[1]) + 0.0722f * float(p[2])) / 255.f;
}

// Mean brightness of a rectangle given in fractions of the picture (top-left origin).
float meanLuma(const Picture& img, float x0, float y0, float x1, float y1) {
    double sum = 0;
    int n = 0;
    // The end row and column are left out, so 0..1 covers a picture exactly and neighbouring
    // rectangles share no pixels. Nothing is clamped: the fractions must stay within 0..1 or
    // img.at is asked for a pixel off the picture.
    for (int y = int(y0 * float(img.height)); y < int(y1 * float(img.height)); ++y)
        for (int x = int(x0 * float(img.width)); x < int(x1 * float(img.width)); ++x, ++n)
            sum += luma(img.at(x, y));
    // A rectangle too small to hold a pixel yields 0 instead of a division by zero, and so reads
    // as black.
    return n ? float(sum / n) : 0.f;
}

// Counts the pixels whose red, green and blue each lie within the tolerance, ends included. With
// 255, 0, 255 and 40, a pixel needs red and blue of at least 215 and green of at most 40.
int countNear(const Picture& img, int r, int g, int b, int tolerance) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                std::abs(p[2] - b) <= tolerance)
                ++n;
        }
    return n;
}

// Gives each test a new window, engine and dark room. A test changes the scene through the
// pointers in room, calls frames() to have the change drawn, and measures the picture it returns;
// TearDown then checks for GL errors and leaked GL objects.
class RenderGlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The window comes before the engine because the renderer's services need its GL context.
        window = pf::testing::OpenTestWindow(kW, kH);
        ASSERT_NE(window, nullptr);
        engine = std::make_unique<Engine>();
        engine->screenWidth = kW;
        engine->screenHeight = kH;
        engine->qualityLevel = QualityPresetCount() - 1;  // every effect available
        engine->installServices();
        renderer = engine->service<Renderer>();
        ASSERT_NE(renderer, nullptr);
        auto s = std::make_unique<Scene>("RenderGlTest");
        // The plain pointer is taken before the scene moves into the engine. It and the pointers
        // in room are good only while the engine keeps that scene.
        scene = s.get();
        room = pf::testing::BuildDarkRoom(*scene);
        engine->setScene(std::move(s));
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed, so renderer may still be null
        // here. The count is read before the engine that supplied the renderer goes away.
        if (renderer && !expectGlErrors) {
            EXPECT_EQ(renderer->frameErrors(), 0);
        }
        // The order matters: the engine goes while the context still exists, so its GL objects can
        // be deleted; then the live objects are counted; only then does the window close.
        engine.reset();
        EXPECT_EQ(gl::liveObjects().total(), 0) << gl::liveObjects().describe();
        window.reset();
    }
    // Advances the engine n steps of 1/60 s and returns the last frame. The step is fixed, so
    // frames(60) is one simulated second however fast the machine is. Tests ask for a few frames
    // after a change rather than relying on the first.
    Picture frames(int n) {
        for (int i = 0; i < n; ++i) engine->step(1.f / 60);
        return ReadFrame(kW, kH);
    }
    // Adds a new object on each call, so a test calls it once and edits the returned component's
    // profile between frames.
    PostProcessVolume* volume() {
        GameObject* o = scene->createObject("Volume");
        return Add<PostProcessVolume>(*scene, o);
    }

    std::unique_ptr<GlWindow> window;
    std::unique_ptr<Engine> engine;
    // Borrowed from the engine; not valid after engine.reset().
    Renderer* renderer = nullptr;
    // Set by a test that provokes a GL error on purpose, so that TearDown does not fail it for
    // that.
    bool expectGlErrors = false;
    Scene* scene = nullptr;
    pf::testing::DarkRoom room;
};

TEST(Shaders, CompileAsDesktopGlAndAsGles) {
    {
        // The enclosing braces close this desktop window before the GLES one is opened, so the two
        // contexts do not overlap.
        auto w = pf::testing::OpenTestWindow(64, 64, gl::Dialect::Core33);
        ASSERT_NE(w, nullptr);
        for (const ShaderSource& s : AllShaders()) {
            std::string error;
            GLuint p = CompileProgram(s, gl::Dialect::Core33, error);
            EXPECT_NE(p, 0u) << error;
            // Each program is destroyed at once, so the count at the end of the test can be zero.
            gl::destroyProgram(p);
        }
    }
    // The GLES window is opened directly rather than through OpenTestWindow, so the display is
    // checked by itself first: a broken display fails the test, while a driver without GLES 3.0
    // only skips the rest.
    ASSERT_EQ(pf::testing::VirtualDisplay::get().error(), "");
    GlWindow es;
    GlWindowOptions o;
    o.width = o.height = 64;
    o.hidden = true;
    o.dialect = gl::Dialect::Es30;
    std::string why;
    // The skip leaves the test here, after the desktop half has already been checked.
    if (!es.open(o, why)) GTEST_SKIP() << "this machine gives no GLES 3.0 context: " << why;
    for (const ShaderSource& s : AllShaders()) {
        std::string error;
        GLuint p = CompileProgram(s, gl::Dialect::Es30, error);
        EXPECT_NE(p, 0u) << error;
        gl::destroyProgram(p);
    }
    EXPECT_EQ(gl::liveObjects().total(), 0);
}

TEST_F(RenderGlTest, TheTorchLightsWhereItPointsAndTheCornersStayDark) {
    Picture lit = frames(60);
    // The view is pitched 12 degrees down from a height of 1.6 m, so after the 4.6 m to the
    // crate's near face the middle ray is at about 1.6 - 4.6 * 0.21 = 0.62 m, below the crate's
    // top at 0.8 m.
    float centre = meanLuma(lit, 0.4f, 0.4f, 0.6f, 0.6f);
    float corners = (meanLuma(lit, 0, 0, 0.1f, 0.1f) + meanLuma(lit, 0.9f, 0, 1, 0.1f) +
                     meanLuma(lit, 0, 0.9f, 0.1f, 1) + meanLuma(lit, 0.9f, 0.9f, 1, 1)) /
                    4;
    EXPECT_GT(centre, 0.25f);
    // A ratio as well as a level: a frame that is bright all over would pass the check above but
    // not this one.
    EXPECT_GT(centre, corners * 4);

    // The same region must lose over half its brightness, which shows that the torch lit it and
    // not the ambient or the lamp.
    room.flashlight->GetComponent<Light>()->enabled = false;
    Picture dark = frames(2);
    EXPECT_LT(meanLuma(dark, 0.4f, 0.4f, 0.6f, 0.6f), centre * 0.5f);
}

TEST_F(RenderGlTest, AFaceTurnedAwayFromEveryLampIsAboveBlack) {
    // No lamp reaches the crate: only the ambient term lights it, however dark the scene's.
    room.flashlight->GetComponent<Light>()->enabled = false;
    scene->findByPath("Lamp")->GetComponent<Light>()->enabled = false;
    room.lighting->fogDensity = 0;
    room.camera->transform().setLocalEulerAngles({20, 0, 0});
    // The first case is fully black, so what light remains there has to come from the renderer and
    // not from the scene's settings. The last is bluish, and blue weighs little in luma: 0.02,
    // 0.02, 0.06 comes to only about 0.023.
    const Color ambients[] = {{0, 0, 0, 1}, {0.05f, 0.04f, 0.04f, 1}, {0.02f, 0.02f, 0.06f, 1}};
    for (const Color& a : ambients) {
        room.lighting->ambient = a;
        Picture img = frames(2);
        float crate = meanLuma(img, 0.45f, 0.55f, 0.55f, 0.65f);
        EXPECT_GT(crate, 0.04f) << a.r << " " << a.g << " " << a.b;
        EXPECT_LT(crate, 0.25f) << "still a dark room";
    }
}

TEST_F(RenderGlTest, TheTorchFallsOffWithDistanceAndDoesNotClipUpClose) {
    // A pale wall straight ahead of the torch, at arm's length and further.
    room.camera->transform().setLocalEulerAngles({0, 0, 0});
    room.lighting->fogDensity = 0;
    scene->findByPath("Lamp")->GetComponent<Light>()->enabled = false;
    room.flashlight->transform().setLocalPosition({0, 0, 0});  // the spot in the frame's middle
    GameObject* wall =
        Shape(*scene, "Door", S::Cube, {0, 1.6f, 0}, {3, 3, 0.05f}, {0.8f, 0.78f, 0.75f, 1});
    const float torchZ = -3.5f;  // the player's
    const float distances[] = {0.5f, 2.0f, 8.0f};
    float brightness[3] = {};
    for (int i = 0; i < 3; ++i) {
        Vec3 at = wall->transform().localPosition();
        at.z = torchZ + distances[i] + 0.025f;
        wall->transform().setLocalPosition(at);
        Picture img = frames(2);
        int brightest = 0;
        for (int y = kH / 4; y < kH * 3 / 4; ++y)
            for (int x = kW / 4; x < kW * 3 / 4; ++x)
                for (int c = 0; c < 3; ++c) brightest = std::max<int>(brightest, img.at(x, y)[c]);
        EXPECT_LT(brightest, 250) << distances[i] << " m";
        brightness[i] = meanLuma(img, 0.45f, 0.45f, 0.55f, 0.55f);
    }
    EXPECT_GT(brightness[0], 0.8f) << "lit, not dimmed to grey";
    EXPECT_GT(brightness[0], brightness[1] - 0.01f);
    EXPECT_GT(brightness[1], brightness[2] + 0.15f) << "falls off with distance";
    EXPECT_GT(brightness[2], 0.2f) << "still reaches across a room";
}

TEST_F(RenderGlTest, AntiAliasingSoftensAnEdgeAndIsOnWithoutAnEffectLayer) {
    room.camera->transform().setLocalEulerAngles({12, 7, 0});  // the crate's edges slant
    // Taken before the camera has a PostProcessLayer, so this is the renderer's behaviour without
    // one. The layer added next turns anti-aliasing off for the comparison.
    Picture smooth = frames(3);
    auto* layer = Add<PostProcessLayer>(*scene, room.camera);
    ASSERT_NE(layer, nullptr);
    layer->antialiasingMode = PostProcessLayer::Antialiasing::None;
    Picture stairs = frames(3);
    int changed = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t *a = smooth.at(x, y), *b = stairs.at(x, y);
            int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            // The three channel differences are summed, so a rounding step or two per channel does
            // not count as a change.
            if (d > 12) ++changed;
        }
    EXPECT_GT(changed, 40) << "edge pixels blend";
    // The limit is 320 * 180 / 8 = 7200 pixels. More than that would mean the whole picture was
    // blurred or shifted.
    EXPECT_LT(changed, kW * kH / 8) << "only edges change";
}

TEST_F(RenderGlTest, PostExposureBrightensAndDarkensTheFrame) {
    // The reference is taken before the volume exists. The same volume is then edited twice, so
    // the test also needs a changed profile to be picked up on later frames.
    float base = meanLuma(frames(10), 0, 0, 1, 1);
    PostProcessVolume* v = volume();
    v->profile.colorGrading.enabled = true;
    v->profile.colorGrading.postExposure = 1.5f;
    float brighter = meanLuma(frames(3), 0, 0, 1, 1);
    v->profile.colorGrading.postExposure = -2;
    float darker = meanLuma(frames(3), 0, 0, 1, 1);
    EXPECT_GT(brighter, base * 1.3f);
    EXPECT_LT(darker, base * 0.7f);
}

// The player's brightness from the preferences, in the final pass: the dark room lifts, the
// change follows the store at once, and a value out of range is held to it.
TEST_F(RenderGlTest, TheStoredBrightnessLiftsOrDeepensTheShownFrame) {
    Prefs::store().remove(Brightness::kKey);
    const float base = meanLuma(frames(10), 0, 0, 1, 1);
    Prefs::store().setFloat(Brightness::kKey, 1.6f);
    const float lifted = meanLuma(frames(3), 0, 0, 1, 1);
    Prefs::store().setFloat(Brightness::kKey, 0.7f);
    const float deepened = meanLuma(frames(3), 0, 0, 1, 1);
    Prefs::store().setFloat(Brightness::kKey, 50);
    const float held = meanLuma(frames(3), 0, 0, 1, 1);
    Prefs::store().setFloat(Brightness::kKey, Brightness::kMax);
    const float most = meanLuma(frames(3), 0, 0, 1, 1);
    Prefs::store().remove(Brightness::kKey);
    EXPECT_GT(lifted, base * 1.3f);
    EXPECT_LT(deepened, base * 0.85f);
    EXPECT_NEAR(held, most, 0.5f);
}

TEST_F(RenderGlTest, AnOutlinedObjectShowsItsOutlineColour) {
    auto* outline = Add<Outline>(*scene, room.crate);
    ASSERT_NE(outline, nullptr);
    outline->color = {1, 0, 1, 1};
    outline->width = 4;
    // The outline has its colour and width but has not been switched on, so no magenta may show
    // yet. This also proves that the room has no such colour of its own to disturb the count
    // below.
    EXPECT_EQ(countNear(frames(3), 255, 0, 255, 40), 0);
    outline->enabled = true;
    int marked = countNear(frames(3), 255, 0, 255, 40);
    EXPECT_GT(marked, 100);
    // Only a rim: the crate itself keeps its lit colour.
    EXPECT_LT(marked, kW * kH / 10);
}

TEST_F(RenderGlTest, AShapeBetweenALightAndAWallCastsAShadowOnIt) {
    // A spot light shining at the north wall from the side, a post in its way.
    GameObject* lamp = scene->createObject("SideLamp");
    lamp->transform().setLocalPosition({-3, 1.5f, 1});
    lamp->transform().setLocalEulerAngles({0, 40, 0});
    auto* l = Add<Light>(*scene, lamp);
    l->type = Light::Type::Spot;
    l->intensity = 6;
    l->range = 15;
    l->spotAngle = 70;
    l->shadows = true;
    room.flashlight->GetComponent<Light>()->enabled = false;
    room.lighting->fogDensity = 0;  // no beam in the air to lighten the shadow
    GameObject* post =
        Shape(*scene, "Post", S::Cube, {-1.3f, 1.5f, 3}, {0.4f, 3, 0.4f}, {0.5f, 0.5f, 0.5f, 1});
    room.camera->transform().setLocalEulerAngles({0, 0, 0});
    // Where the line from the lamp through the post meets the wall.
    Vec3 from(-3, 1.5f, 1), at(-1.3f, 1.5f, 3);
    Vec3 behind = from + (at - from) * ((4.95f - from.z) / (at.z - from.z));
    engine->step(1.f / 60);
    const DrawList& d = renderer->drawList();
    ASSERT_GE(d.shadow.light, 0);
    Vec4 clip = d.camera.unjitteredViewProj * Vec4(behind, 1);
    float sx = (clip.x / clip.w * 0.5f + 0.5f), sy = 1 - (clip.y / clip.w * 0.5f + 0.5f);
    ASSERT_GT(sx, 0.05f);
    ASSERT_LT(sx, 0.95f);
    float shadowed = meanLuma(frames(3), sx - 0.02f, sy - 0.04f, sx + 0.02f, sy + 0.04f);
    l->shadows = false;
    float unshadowed = meanLuma(frames(3), sx - 0.02f, sy - 0.04f, sx + 0.02f, sy + 0.04f);
    EXPECT_LT(shadowed, unshadowed * 0.6f);
    (void)post;
}

// Where a world point lands in the last frame's picture, in fractions from the top left.
Vec2 onScreen(const DrawList& d, Vec3 world) {
    Vec4 clip = d.camera.unjitteredViewProj * Vec4(world, 1);
    return {clip.x / clip.w * 0.5f + 0.5f, 1 - (clip.y / clip.w * 0.5f + 0.5f)};
}

TEST_F(RenderGlTest, ACeilingLampShadowsTheFloorBehindAShapeAndLightsTheRest) {
    // A flagged lamp hangs over the floor; a box beside it throws its shadow outward, where
    // the line from the lamp through the box meets the floor.
    GameObject* lamp = scene->createObject("WorkLamp");
    lamp->transform().setLocalPosition({0, 2.8f, 1});
    auto* l = Add<Light>(*scene, lamp);
    l->intensity = 4;
    l->range = 8;
    l->shadows = true;
    room.flashlight->GetComponent<Light>()->enabled = false;
    room.lighting->fogDensity = 0;
    Shape(*scene, "Box", S::Cube, {0.8f, 1.4f, 1}, {0.5f, 0.3f, 0.5f}, {0.5f, 0.5f, 0.5f, 1});
    const Vec3 behind(1.6f, 0, 1), open(-1.6f, 0, 1);
    engine->step(1.f / 60);
    const DrawList& d = renderer->drawList();
    ASSERT_GE(d.lampShadow.light, 0);
    auto luma = [&](const Picture& p, Vec3 at) {
        Vec2 s = onScreen(d, at);
        return meanLuma(p, s.x - 0.02f, s.y - 0.03f, s.x + 0.02f, s.y + 0.03f);
    };
    Picture flagged = frames(3);
    l->shadows = false;
    Picture unflagged = frames(3);
    EXPECT_LT(luma(flagged, behind), luma(unflagged, behind) * 0.6f) << "in the box's shadow";
    EXPECT_NEAR(luma(flagged, open), luma(unflagged, open), luma(unflagged, open) * 0.05f)
        << "open floor stays lit";
    EXPECT_GT(luma(flagged, open), luma(flagged, behind) * 1.5f);
}

TEST_F(RenderGlTest, FloorTilesKeepTheirSizeInMetresHoweverTheWallIsStretched) {
    // The north wall in floor tile, seen square on from a metre and a half under even light:
    // 0.3 m tiles (1.2 m a texture, four across) with grout on every multiple of 0.3 m.
    MaterialTable table;
    std::string error;
    ASSERT_TRUE(LoadMaterials("content/materials.json", table, error)) << error;
    ASSERT_EQ(table[MeshRenderer::Material::FloorTile].repeat, 1.2f);
    ASSERT_EQ(table[MeshRenderer::Material::FloorTile].cells, 4);
    room.flashlight->GetComponent<Light>()->enabled = false;
    scene->findByPath("Lamp")->GetComponent<Light>()->enabled = false;
    room.lighting->fogDensity = 0;
    room.lighting->ambient = {0.75f, 0.75f, 0.75f, 1};
    room.camera->transform().setLocalEulerAngles({0, 0, 0});
    scene->findByPath("Player")->transform().setLocalPosition({0, 0, 3.5f});
    GameObject* wall = scene->findByPath("WallNorth");
    auto* r = wall->GetComponent<MeshRenderer>();
    r->color = {0.8f, 0.8f, 0.8f, 1};
    const float widths[] = {8, 2.5f};
    for (float width : widths) {
        SCOPED_TRACE(width);
        wall->transform().setLocalScale({width, 3, 0.2f});
        r->material = MeshRenderer::Material::FloorTile;
        Picture tiled = frames(3);
        const DrawList& d = renderer->drawList();
        float grout = 0, tile = 0;
        for (float x : {-0.6f, -0.3f, 0.f, 0.3f, 0.6f}) {
            Vec2 g = onScreen(d, {x, 1.45f, 5.0f}), t = onScreen(d, {x + 0.15f, 1.45f, 5.0f});
            grout += meanLuma(tiled, g.x - 0.003f, g.y - 0.05f, g.x + 0.003f, g.y + 0.05f);
            tile += meanLuma(tiled, t.x - 0.01f, t.y - 0.05f, t.x + 0.01f, t.y + 0.05f);
        }
        EXPECT_LT(grout, tile * 0.88f) << "grout lines where the metres say";
        r->material = MeshRenderer::Material::Plain;
        Picture plain = frames(2);
        float lo = 1, hi = 0;
        for (float x : {-0.6f, -0.45f, -0.3f, 0.f, 0.15f}) {
            Vec2 p = onScreen(d, {x, 1.45f, 5.0f});
            float l = meanLuma(plain, p.x - 0.004f, p.y - 0.05f, p.x + 0.004f, p.y + 0.05f);
            lo = std::min(lo, l), hi = std::max(hi, l);
        }
        EXPECT_LT(hi - lo, 0.03f) << "bare colour has no lines";
    }
}

TEST_F(RenderGlTest, TheTorchThrowsAShadowOnEveryPresetButTheLowestOnes) {
    // The torch held 0.6 m right of the eye, a crate in its beam: the crate's shadow falls on
    // the north wall left of where the eye sees the crate.
    room.lighting->fogDensity = 0;
    scene->findByPath("Lamp")->GetComponent<Light>()->enabled = false;
    room.camera->transform().setLocalEulerAngles({0, 0, 0});
    room.flashlight->transform().setLocalPosition({0.6f, 0, 0});
    room.crate->transform().setLocalPosition({0.3f, 1.6f, 0});
    room.crate->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    struct Case {
        int preset;
        bool shadow;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QualityPresetAt(c.preset).name);
        engine->qualityLevel = c.preset;
        Picture img = frames(3);
        const DrawList& d = renderer->drawList();
        Vec2 shaded = onScreen(d, {-0.4f, 1.6f, 5.f}), lit = onScreen(d, {-1.2f, 1.6f, 5.f});
        float inShadow =
            meanLuma(img, shaded.x - 0.02f, shaded.y - 0.03f, shaded.x + 0.02f, shaded.y + 0.03f);
        float inLight = meanLuma(img, lit.x - 0.02f, lit.y - 0.03f, lit.x + 0.02f, lit.y + 0.03f);
        EXPECT_GT(inLight, 0.1f) << "the beam reaches the wall";
        if (c.shadow)
            EXPECT_LT(inShadow, inLight * 0.6f);
        else
            EXPECT_GT(inShadow, inLight * 0.8f);
    }
}

TEST_F(RenderGlTest, ContactShadowsDarkenTheFloorUnderATableAndLeaveTheOpenFloor) {
    // Only the ambient lights the room, so the floor is even but for what occludes it; an eye
    // at a child's height sees under a table.
    room.flashlight->GetComponent<Light>()->enabled = false;
    scene->findByPath("Lamp")->GetComponent<Light>()->enabled = false;
    room.lighting->fogDensity = 0;
    room.lighting->ambient = {0.45f, 0.45f, 0.45f, 1};
    room.crate->SetActive(false);
    const Color wood{0.5f, 0.35f, 0.2f, 1};
    Shape(*scene, "TableTop", S::Cube, {0, 0.75f, 0}, {1.2f, 0.06f, 0.8f}, wood);
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.35f, 0.35f})
            Shape(*scene, "Leg", S::Cylinder, {x, 0.36f, z}, {0.06f, 0.36f, 0.06f}, wood);
    room.camera->transform().setLocalPosition({0, 0.45f, 1.5f});  // 2 m before the table
    room.camera->transform().setLocalEulerAngles({10, 0, 0});

    DrawListBuilder builder;
    DrawList list;
    BuildOptions opt;
    opt.width = kW;
    opt.height = kH;
    builder.build(*scene, opt, list);
    ASSERT_TRUE(list.hasCamera);
    auto pixelOf = [&](Vec3 world) {
        Vec4 clip = list.camera.viewProj * Vec4(world, 1);
        Vec2 ndc = Vec2(clip) / clip.w;
        return glm::ivec2(int((ndc.x * 0.5f + 0.5f) * kW), int((0.5f - ndc.y * 0.5f) * kH));
    };
    auto around = [](const Picture& img, glm::ivec2 p) {
        double sum = 0;
        for (int y = p.y - 2; y <= p.y + 2; ++y)
            for (int x = p.x - 2; x <= p.x + 2; ++x) sum += luma(img.at(x, y));
        return float(sum / 25);
    };
    const glm::ivec2 under = pixelOf({0, 0, 0.1f}), open = pixelOf({1.6f, 0, 0.6f});
    for (glm::ivec2 p : {under, open}) {
        ASSERT_GT(p.x, 2);
        ASSERT_LT(p.x, kW - 3);
        ASSERT_GT(p.y, 2);
        ASSERT_LT(p.y, kH - 3);
    }

    SceneRenderer draw;
    std::string error;
    ASSERT_TRUE(draw.init(window->dialect(), MaterialTable{}, error)) << error;
    RenderSettings q = SettingsFromPreset(QualityPresetAt(2));
    PostSettings post;
    post.antialiasing = PostProcessLayer::Antialiasing::None;
    post.contactShadows = false;
    draw.render(list, q, post, kW, kH, kW, kH);
    Picture without = ReadFrame(kW, kH);
    post.contactShadows = true;
    draw.render(list, q, post, kW, kH, kW, kH);
    Picture with = ReadFrame(kW, kH);
    EXPECT_EQ(draw.takeErrors(), "");
    draw.shutdown();

    EXPECT_GT(around(without, under), 0.1f) << "the floor under the table is lit by the ambient";
    EXPECT_NEAR(around(without, under), around(without, open), 0.05f) << "and evenly";
    EXPECT_LT(around(with, under), around(without, under) * 0.85f) << "the table grounds it";
    EXPECT_NEAR(around(with, open), around(without, open), 0.03f) << "open floor stays";
}

TEST_F(RenderGlTest, EveryEffectAndAntiAliasingModeDrawsWithoutGlErrors) {
    PostProcessVolume* v = volume();
    v->profile.motionBlur = {true, 1};
    v->profile.ambientOcclusion = {true, 1};
    v->profile.colorGrading = {true, 0.5f, 40, 20};
    auto* layer = Add<PostProcessLayer>(*scene, room.camera);
    ASSERT_NE(layer, nullptr);
    using AA = PostProcessLayer::Antialiasing;
    for (AA mode : {AA::None, AA::FXAA, AA::SMAA, AA::TAA}) {
        layer->antialiasingMode = mode;
        room.camera->transform().Rotate(Vec3(0, 1, 0), 2);  // motion for the blur
        Picture img = frames(4);
        EXPECT_GT(meanLuma(img, 0.3f, 0.3f, 0.7f, 0.7f), 0.05f) << int(mode);
    }
    // Emitters draw too.
    GameObject* e = scene->createObject("Dust", &room.camera->transform());
    e->transform().setLocalPosition({0, 0, 2});
    auto* ps = Add<ParticleSystem>(*scene, e);
    ASSERT_NE(ps, nullptr);
    ps->main().startSize = 0.2f;
    ps->main().startSpeed = 0.2f;
    ps->emission().rateOverTime = 200;
    ps->Play();
    frames(20);
    EXPECT_GT(renderer->drawList().particles.size(), 10u);
    EXPECT_EQ(renderer->frameErrors(), 0);
}

TEST_F(RenderGlTest, AFrameAsksTheDriverForNoUniformLocation) {
    PostProcessVolume* v = volume();
    v->profile.motionBlur = {true, 1};
    v->profile.ambientOcclusion = {true, 1};
    v->profile.colorGrading = {true, 0.5f, 40, 20};
    auto* layer = Add<PostProcessLayer>(*scene, room.camera);
    ASSERT_NE(layer, nullptr);
    layer->antialiasingMode = PostProcessLayer::Antialiasing::TAA;
    GameObject* e = scene->createObject("Dust", &room.camera->transform());
    e->transform().setLocalPosition({0, 0, 2});
    auto* ps = Add<ParticleSystem>(*scene, e);
    ASSERT_NE(ps, nullptr);
    ps->emission().rateOverTime = 200;
    ps->Play();
    frames(2);  // the widget painter builds its program on its first frame
    int before = pf::testing::UniformLookups();
    frames(10);
    EXPECT_GT(renderer->drawList().particles.size(), 0u);
    EXPECT_EQ(pf::testing::UniformLookups() - before, 0) << "lookups in 10 frames";
}

TEST(GlProgram, LooksUpEveryUniformOnceAsItIsBuilt) {
    auto w = pf::testing::OpenTestWindow(64, 64);
    ASSERT_NE(w, nullptr);
    int before = pf::testing::UniformLookups();
    GlProgram lit;
    std::string error;
    ASSERT_TRUE(lit.build("lit", w->dialect(), error)) << error;
    EXPECT_EQ(pf::testing::UniformLookups() - before, int(kUniformCount));
    EXPECT_NE(lit.loc(Uniform::ViewProj), -1);
    EXPECT_NE(lit.loc(Uniform::LightCone), -1);
    EXPECT_EQ(lit.loc(Uniform::Brightness), -1) << "the post chain's, not the lit pass's";
    EXPECT_STREQ(UniformName(Uniform::ShadowViewProj), "uShadowViewProj");
    lit.destroy();
    EXPECT_EQ(lit.id, 0u);
    EXPECT_EQ(lit.loc(Uniform::ViewProj), -1);
    EXPECT_EQ(gl::liveObjects().total(), 0) << gl::liveObjects().describe();
}

TEST_F(RenderGlTest, ASoftPuffIsDensestInItsMiddleAGlintAtItsRim) {
    // One still, large particle 2 m ahead of the camera, 1 m across: about 80 pixels tall. What
    // it adds to the frame is read at its middle and 80% of the way out to its edge.
    Picture before = frames(3);
    GameObject* e = scene->createObject("Puff", &room.camera->transform());
    e->transform().setLocalPosition({0, 0, 2});
    auto* ps = Add<ParticleSystem>(*scene, e);
    ASSERT_NE(ps, nullptr);
    auto* impl = dynamic_cast<ParticleSystemImpl*>(ps);
    ASSERT_NE(impl, nullptr);
    ps->main().startSize = 1;
    ps->main().startSpeed = 0;
    ps->main().startLifetime = 100;
    ps->main().startColor = {1, 1, 1, 1};
    ps->shape().radius = 0;
    ps->shape().angle = 0;
    ps->emission().rateOverTime = 0;
    ps->Play();
    ps->Emit(1);
    struct Case {
        ParticleSystemImpl::Look look;
        bool brighterInTheMiddle;
    };
    for (Case c : {Case{ParticleSystemImpl::Look::Soft, true},
                   Case{ParticleSystemImpl::Look::Glint, false}}) {
        impl->look = c.look;
        Picture img = frames(2);
        ASSERT_EQ(ps->particleCount(), 1);
        auto added = [&](float x, float y) {
            return meanLuma(img, x - 0.01f, y - 0.02f, x + 0.01f, y + 0.02f) -
                   meanLuma(before, x - 0.01f, y - 0.02f, x + 0.01f, y + 0.02f);
        };
        // The half-height of the puff is about 0.22 of the picture's height.
        float middle = added(0.5f, 0.5f);
        float outer = (added(0.5f, 0.5f - 0.8f * 0.22f) + added(0.5f, 0.5f + 0.8f * 0.22f)) / 2;
        SCOPED_TRACE(c.brighterInTheMiddle ? "soft" : "glint");
        EXPECT_GT(middle, 0.01f);
        if (c.brighterInTheMiddle)
            EXPECT_GT(middle, outer * 2.5f) << middle << " vs " << outer;
        else
            EXPECT_GT(outer, middle * 1.5f) << middle << " vs " << outer;
    }
    EXPECT_EQ(renderer->frameErrors(), 0);
}

TEST_F(RenderGlTest, AGlErrorIsLoggedAndCounted) {
    // Shows that the count starts at zero, so the single error found later is the one made here.
    frames(2);
    EXPECT_EQ(renderer->frameErrors(), 0);
    std::vector<std::string> errors;
    // Other log levels are ignored, so ordinary messages cannot upset the count of lines.
    engine->log().addObserver([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // GL keeps an error flag until it is read, so a bad call made outside the renderer is still
    // found when the next frame checks for errors.
    glEnable(0x7fff);  // no such capability
    frames(1);
    // Set before the assertions, so that a failing one does not add a second failure in TearDown.
    expectGlErrors = true;
    EXPECT_EQ(renderer->frameErrors(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("renderer:"), std::string::npos) << errors[0];
    frames(1);
    EXPECT_EQ(renderer->frameErrors(), 1);  // one bad call, one report
}

TEST_F(RenderGlTest, TheQualityPresetSetsTheSceneResolution) {
    // "Very Low" draws the scene at half the window's width, "Ultra" at all of it.
    const std::pair<int, int> cases[] = {{0, 160}, {5, 320}};
    // The widths above are written out as numbers; this ties them to the window's width, so a
    // change of kW fails here with a clear cause.
    ASSERT_EQ(kW, 320);
    for (auto [level, width] : cases) {
        // Set on the running engine: one frame must be enough for the renderer to take up the new
        // level.
        engine->qualityLevel = level;
        frames(1);
        EXPECT_EQ(renderer->renderWidth(), width) << "quality " << level;
    }
}

TEST_F(RenderGlTest, WidgetsAreDrawnOverTheSceneWhereTheModelPlacesThem) {
    GameObject* canvasObject = scene->createObject("Canvas");
    auto* canvas = Add<Canvas>(*scene, canvasObject);
    ASSERT_NE(canvas, nullptr);
    // The same as the window, so a canvas unit is one pixel and the sizes below can be compared
    // with pixel counts.
    canvas->referenceResolution = {kW, kH};
    GameObject* panel = scene->createObject("Panel", &canvasObject->transform());
    auto* rect = Add<RectTransform>(*scene, panel);
    rect->anchorMin = rect->anchorMax = {0, 1};  // upper left
    // The pivot matches the anchor, so the panel grows right and down from the corner: 80 x 40 is
    // 3200 pixels, against the 2450 asked for below.
    rect->pivot = {0, 1};
    rect->sizeDelta = {80, 40};
    auto* image = Add<Image>(*scene, panel);
    image->color = {1, 0, 0, 1};
    GameObject* label = scene->createObject("Label", &canvasObject->transform());
    auto* labelRect = Add<RectTransform>(*scene, label);
    labelRect->sizeDelta = {200, 60};
    auto* text = Add<Text>(*scene, label);
    text->text = "PRESS E";
    text->fontSize = 40;
    text->color = {1, 1, 1, 1};
    Picture img = frames(3);
    EXPECT_GT(countNear(img, 255, 0, 0, 10), 70 * 35);  // the panel, in the upper left corner
    const uint8_t* corner = img.at(5, 5);
    // Exact values, not a tolerance: fog, grading or lighting of the scene laid over the widgets
    // would shift them.
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);
    EXPECT_GT(countNear(img, 255, 255, 255, 30), 150);  // the label's glyphs
    EXPECT_FALSE(engine->service<UiSystem>()->drawList().empty());
}

TEST_F(RenderGlTest, RingsAndDotsFillTheirRectangles) {
    GameObject* canvasObject = scene->createObject("Canvas");
    Add<Canvas>(*scene, canvasObject)->referenceResolution = {kW, kH};
    // Places a square widget by its centre, measured from the canvas's lower left corner with y
    // pointing up.
    auto shape = [&](const char* name, Vec2 at, float size, Image::Shape kind, Color color) {
        GameObject* o = scene->createObject(name, &canvasObject->transform());
        auto* rect = Add<RectTransform>(*scene, o);
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = at;
        rect->sizeDelta = {size, size};
        auto* image = Add<Image>(*scene, o);
        image->shape = kind;
        image->thickness = 10;
        image->color = color;
    };
    shape("Ring", {100, 90}, 100, Image::Shape::Ring, {1, 0, 0, 1});
    shape("Dot", {250, 90}, 40, Image::Shape::Ellipse, {0, 1, 0, 1});
    Picture img = frames(3);
    // Canvas heights count from the bottom and picture rows from the top, so height 90 is row 180
    // - 1 - 90 = 89.
    auto red = [&](int x, int yUp) {
        const uint8_t* p = img.at(x, kH - 1 - yUp);
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    auto green = [&](int x, int yUp) {
        const uint8_t* p = img.at(x, kH - 1 - yUp);
        return p[1] > 200 && p[0] < 60 && p[2] < 60;
    };
    EXPECT_TRUE(red(100 + 45, 90));  // on the ring's line, 40..50 from the centre
    EXPECT_TRUE(red(100, 90 - 45));
    EXPECT_FALSE(red(100, 90));  // its middle is open
    EXPECT_FALSE(red(100 + 30, 90));
    // 47 across and 47 up is about 66 from the centre: beyond the radius of 50, yet still within
    // the 100-unit square.
    EXPECT_FALSE(red(100 + 47, 90 + 47));  // the square's corner is outside the ring
    EXPECT_TRUE(green(250, 90));           // a dot is filled
    EXPECT_TRUE(green(250 + 15, 90));
    // About 27 from the centre, outside the radius of 20 but inside the 40-unit square, so a plain
    // filled square would fail here.
    EXPECT_FALSE(green(250 + 19, 90 + 19));
}

// A hold's progress: a ring filled a quarter runs clockwise from the top, to the right side.
TEST_F(RenderGlTest, APartFilledRingRunsClockwiseFromTheTop) {
    GameObject* canvasObject = scene->createObject("Canvas");
    Add<Canvas>(*scene, canvasObject)->referenceResolution = {kW, kH};
    GameObject* o = scene->createObject("Ring", &canvasObject->transform());
    auto* rect = Add<RectTransform>(*scene, o);
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {120, 100};
    rect->sizeDelta = {100, 100};
    auto* image = Add<Image>(*scene, o);
    image->shape = Image::Shape::Ring;
    image->thickness = 10;
    image->color = {1, 0, 0, 1};
    image->fillAmount = 0.3f;
    Picture img = frames(3);
    auto red = [&](int x, int yUp) {
        const uint8_t* p = img.at(x, kH - 1 - yUp);
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    EXPECT_TRUE(red(120, 100 + 45));       // the top
    EXPECT_TRUE(red(120 + 32, 100 + 32));  // an eighth round
    EXPECT_TRUE(red(120 + 45, 100));       // a quarter: the right side
    EXPECT_FALSE(red(120, 100 - 45));      // not yet the bottom
    EXPECT_FALSE(red(120 - 45, 100));      // nor the left
}

TEST_F(RenderGlTest, WrappedTextStaysInsideTheBoxFittedToIt) {
    GameObject* canvasObject = scene->createObject("Canvas");
    Add<Canvas>(*scene, canvasObject)->referenceResolution = {kW, kH};
    GameObject* box = scene->createObject("Box", &canvasObject->transform());
    auto* rect = Add<RectTransform>(*scene, box);
    // The anchors span 0.1 to 0.9 of 320 pixels and sizeDelta adds no width, so the box is 256
    // wide. Its height starts at 20 and is left to the fitter.
    rect->anchorMin = {0.1f, 0};
    rect->anchorMax = {0.9f, 0};
    rect->pivot = {0.5f, 0};
    rect->anchoredPosition = {0, 20};
    rect->sizeDelta = {0, 20};
    Add<Image>(*scene, box)->color = {0, 0, 0.5f, 1};
    Add<ContentSizeFitter>(*scene, box)->verticalFit = true;
    GameObject* line = scene->createObject("Line", &box->transform());
    auto* lineRect = Add<RectTransform>(*scene, line);
    // Anchored to all four sides with nothing added, so the text's rectangle follows the box as
    // the fitter resizes it.
    lineRect->anchorMin = {0, 0};
    lineRect->anchorMax = {1, 1};
    lineRect->sizeDelta = {0, 0};
    auto* text = Add<Text>(*scene, line);
    text->text =
        "The lock's rusted through. Find something heavy. Try the big storeroom across the hall.";
    text->fontSize = 16;
    text->alignment = Text::Align::LowerLeft;  // lines the box did not make room for go above
    Picture img = frames(3);

    // With the system font the layout measures as a headless run does, so a window and its
    // headless replay put every widget in the same place.
    auto* ui = engine->service<UiSystem>();
    // The comparison with the estimate holds for this system font, so another font stops the test
    // here instead of failing later for an unclear reason.
    ASSERT_EQ(renderer->widgetFont(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // Compares addresses: the layout must use the shared estimate itself, not another object with
    // similar widths.
    EXPECT_EQ(&ui->fontMetrics(), &ui::EstimatedFont());
    Rect r = rect->screenRect();
    // 3 * 16 * 1.15 = 55.2 pixels, well over the 20 the box began with, so the fitter must have
    // grown it. The 0.01 allows for rounding.
    EXPECT_GT(r.height, 3 * 16 * 1.15f - 0.01f);  // three lines at least in 256 pixels
    // Glyphs in the box, none in the band around it (the room's lamp shines higher up).
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            float yUp = float(kH - 1 - y);
            // Bright pixels stand for glyphs: the box's own blue has a luma of only about 0.04.
            // Rows over 24 pixels above the box are skipped, and the band below that would catch a
            // line pushed out of the top.
            if (yUp > r.y + r.height + 24 || luma(img.at(x, y)) < 0.8f) continue;
            bool in =
                float(x) >= r.x && float(x) < r.x + r.width && yUp >= r.y && yUp < r.y + r.height;
            (in ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 200);  // the glyphs
    EXPECT_EQ(outside, 0);
}

// The layout measures text with the estimate; the painter draws the system font's glyphs in
// the lines it broke. So no real glyph may be wider than its estimate, at the sizes text is
// drawn at, or a line would run out of its box.
TEST_F(RenderGlTest, TheEstimateIsNeverNarrowerThanTheSystemFont) {
    WidgetPainter painter;
    std::string error;
    ASSERT_TRUE(painter.init(nullptr, gl::Dialect::Core33, "content", error)) << error;
    ASSERT_TRUE(painter.measuresAsEstimated());
    const ui::FontMetrics& estimate = ui::EstimatedFont();
    for (float px : {14.f, 17.3f, 26.7f, 40.f, 61.f}) {
        // Codes 32 to 126, the printable ASCII characters, each measured alone so that a failure
        // names the glyph.
        for (char c = 32; c < 127; ++c) {
            const std::string one(1, c);
            EXPECT_LE(painter.width(one, px), estimate.width(one, px) + 1e-3f)
                << "'" << one << "' at " << px;
        }
        const std::string line = "Wait sir! have a sit, your burger is almost done.";
        // The whole line gets no rounding allowance, since it is lines that must fit their box.
        EXPECT_LE(painter.width(line, px), estimate.width(line, px));
        // Guards the other side: an estimate far too wide would pass the checks above but break
        // lines early.
        EXPECT_GT(painter.width(line, px), 0.97f * estimate.width(line, px));  // and close
    }
    // Frees the painter's GL objects before TearDown counts the live ones.
    painter.shutdown();
}

TEST(Screenshot, WritesAPngThatReadsBack) {
    Picture img;
    img.width = 3;
    img.height = 2;
    // Six different pixels in two rows, so swapped channels, a flipped picture or mixed-up rows
    // would all change the bytes read back.
    img.rgba = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255,
                10,  20, 30, 255, 40, 50,  60, 255, 70, 80, 90,  255};
    // The process id keeps test runs going on at the same time from overwriting each other's file.
    std::string path = ::testing::TempDir() + "/shot" + std::to_string(::getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(WritePng(path, img, error)) << error;
    int w = 0, h = 0, c = 0;
    // The final 4 asks for RGBA whatever the file holds, so the result is 3 * 2 * 4 = 24 bytes, as
    // compared below.
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &c, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 24), img.rgba);
    stbi_image_free(back);
    std::remove(path.c_str());
    // A directory that does not exist makes the write fail; the caller must get false and a
    // message naming the path.
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", img, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace pf::render
