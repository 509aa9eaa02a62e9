// The settings screen: what each stored value applies when a scene starts (a new player, zeros,
// values out of range or of the wrong type), what each control stores and saves, a corrupt
// preference file, and the frame counter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/postfx/PostFx.h"
#include "engine/ui/UiSystem.h"
#include "platform/prefs.h"
#include "tests/menus/Menus.h"

using namespace pf;

namespace {

// The base constructor runs first and closes the preference store, then the screen is built, but
// no frame has run yet. The tests use that gap: what they store or open before their first frame()
// is what SettingsManager loads when it starts.
struct Settings : MenuWorld {
    SettingsScreen screen;
    Settings() : MenuWorld("Menu") { screen.build(*this); }
};

}  // namespace

TEST(SettingsKeys, StoredValuesAreAppliedWhenTheScreenStarts) {
    struct Case {
        const char* name;
        std::function<void()> store;
        float camSpeed, listener;
        int quality;
        bool blur, antiAliasing, occlusion, fps;
        const char *sensText, *volumeText;
    };
    const Case cases[] = {
        // A new player turns at the normal speed and hears everything.
        {"first run", [] {}, 1, 1, 0, false, false, false, false, "100%", "100%"},
        // A first run starts on what the device affords, with smoothed edges above the
        // lowest preset; a stored choice wins over the device.
        {"first run on a desktop GPU", [] { Engine::current().deviceQuality = 3; }, 1, 1, 3, false,
         true, false, false, "100%", "100%"},
        {"first run on software GL", [] { Engine::current().deviceQuality = 1; }, 1, 1, 1, false,
         true, false, false, "100%", "100%"},
        {"stored choices on a desktop GPU",
         [] {
             Engine::current().deviceQuality = 3;
             PlayerPrefs::SetInt("QualityLevel", 0);
             PlayerPrefs::SetString("AntiAnalis", "False");
         },
         1, 1, 0, false, false, false, false, "100%", "100%"},
        {"a stored preset keeps smoothing off the lowest",
         [] {
             Engine::current().deviceQuality = 3;
             PlayerPrefs::SetInt("QualityLevel", 0);
         },
         1, 1, 0, false, false, false, false, "100%", "100%"},
        // A stored 0 means 0, as it always did.
        {"zeros",
         [] {
             PlayerPrefs::SetFloat("MouseSensitivity", 0);
             PlayerPrefs::SetFloat("AudioVolume", 0);
         },
         0, 0, 0, false, false, false, false, "0%", "0%"},
        {"every key, switches in any case",
         [] {
             PlayerPrefs::SetFloat("MouseSensitivity", 37.5f);
             PlayerPrefs::SetFloat("AudioVolume", 40);
             PlayerPrefs::SetString("MotionBlur", "True");
             PlayerPrefs::SetString("AntiAnalis", "true");
             PlayerPrefs::SetString("AmbientOcclusion", "TRUE");
             PlayerPrefs::SetString("ShowFps", "True");
             PlayerPrefs::SetInt("QualityLevel", 3);
         },
         0.375f, 0.4f, 3, true, true, true, true, "38%", "40%"},
        // An older file's fractions apply as stored and read as the whole step they sit on.
        {"fractions",
         [] {
             PlayerPrefs::SetFloat("MouseSensitivity", 99.5f);
             PlayerPrefs::SetFloat("AudioVolume", 40.312496f);
         },
         0.995f, 0.40312496f, 0, false, false, false, false, "100%", "40%"},
        // The controls clamp what is out of their range and apply the clamped value.
        {"out of range",
         [] {
             PlayerPrefs::SetFloat("MouseSensitivity", 500);
             PlayerPrefs::SetFloat("AudioVolume", -20);
             PlayerPrefs::SetInt("QualityLevel", 42);
         },
         2, 0, 5, false, true, false, false, "200%", "0%"},
        {"below the list", [] { PlayerPrefs::SetInt("QualityLevel", -3); }, 1, 1, 0, false, false,
         false, false, "100%", "100%"},
        // A value of the wrong type reads as its default.
        {"wrong types",
         [] {
             PlayerPrefs::SetString("MouseSensitivity", "fast");
             PlayerPrefs::SetInt("AudioVolume", 50);
             PlayerPrefs::SetString("QualityLevel", "High");
             PlayerPrefs::SetInt("MotionBlur", 1);
             PlayerPrefs::SetString("ShowFps", "yes");
         },
         1, 1, 0, false, false, false, false, "100%", "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings w;
        c.store();
        w.frame();
        EXPECT_FLOAT_EQ(FirstPersonController::CamSpeedM, c.camSpeed);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.listener);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality);
        EXPECT_EQ(w.screen.quality->value(), c.quality);
        EXPECT_EQ(w.screen.volume->profile.motionBlur.enabled, c.blur);
        EXPECT_EQ(w.screen.blur->isOn(), c.blur);
        EXPECT_EQ(w.screen.layer->antialiasingMode, c.antiAliasing
                                                        ? PostProcessLayer::Antialiasing::TAA
                                                        : PostProcessLayer::Antialiasing::None);
        EXPECT_EQ(w.screen.antiAliasing->isOn(), c.antiAliasing);
        EXPECT_EQ(w.screen.volume->profile.ambientOcclusion.enabled, c.occlusion);
        EXPECT_EQ(w.screen.occlusion->isOn(), c.occlusion);
        EXPECT_EQ(w.screen.fpsObject->activeSelf(), c.fps);
        EXPECT_EQ(w.screen.showFps->isOn(), c.fps);
        EXPECT_EQ(w.screen.sensText->text, c.sensText);
        EXPECT_EQ(w.screen.volumeText->text, c.volumeText);
    }
}

TEST(SettingsKeys, ClampedValuesAreStoredInPlaceOfTheBadOnes) {
    Settings w;
    PlayerPrefs::SetFloat("MouseSensitivity", 500);
    PlayerPrefs::SetFloat("AudioVolume", -20);
    PlayerPrefs::SetInt("QualityLevel", 42);
    w.frame();
    // The fallback of -1 lies outside every control's range, so a key that was missing could not
    // pass for a clamped value. That matters most for the volume, whose clamped value is 0.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MouseSensitivity", -1), 200);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AudioVolume", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel", -1), 5);
}

TEST(SettingsKeys, EveryControlStoresAndSavesItsValue) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) /
        ("menus_settings_prefs_" + std::to_string(::getpid()) + ".json");
    // A file left by an earlier run would be loaded by the open below and would also break the
    // check that loading alone creates no file.
    std::filesystem::remove(file);
    Settings w;
    // Opened after the world is built, because the MenuWorld constructor closes whatever store is
    // open; the other order would leave the test running on memory only.
    ASSERT_TRUE(Prefs::open(file.string()));
    w.frame();
    // Switching without a change stores nothing; loading stored nothing either.
    EXPECT_FALSE(std::filesystem::exists(file));
    // setValue raises the change event, unlike the setValueWithoutNotify used while building, and
    // the binding calls the manager's MouseSensitivity step at once. No frame is needed before the
    // checks: 150 / 100 gives 1.5.
    w.screen.sensitivity->setValue(150);
    EXPECT_FLOAT_EQ(FirstPersonController::CamSpeedM, 1.5f);
    EXPECT_EQ(w.screen.sensText->text, "150%");
    w.screen.audio->setValue(25);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    EXPECT_EQ(w.screen.volumeText->text, "25%");
    w.screen.quality->setValue(4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    // SettingsScreen::build binds steps to the sliders and the list but not to the switches, yet a
    // switch must take effect just as promptly, with no frame between.
    w.screen.blur->setIsOn(true);
    EXPECT_TRUE(w.screen.volume->profile.motionBlur.enabled);
    w.screen.antiAliasing->setIsOn(true);
    EXPECT_EQ(w.screen.layer->antialiasingMode, PostProcessLayer::Antialiasing::TAA);
    w.screen.occlusion->setIsOn(true);
    EXPECT_TRUE(w.screen.volume->profile.ambientOcclusion.enabled);
    w.screen.showFps->setIsOn(true);
    EXPECT_TRUE(w.screen.fpsObject->activeSelf());
    // Each change was saved as it happened: the file holds all seven.
    EXPECT_EQ(
        ReadText(file.string()),
        "{\n  \"AmbientOcclusion\": \"True\",\n  \"AntiAnalis\": \"True\",\n"
        "  \"AudioVolume\": 25.0,\n  \"MotionBlur\": \"True\",\n"
        "  \"MouseSensitivity\": 150.0,\n  \"QualityLevel\": 4,\n  \"ShowFps\": \"True\"\n}\n");
    // Switching off writes "False" under the key and does not remove it.
    w.screen.showFps->setIsOn(false);
    EXPECT_FALSE(w.screen.fpsObject->activeSelf());
    EXPECT_NE(ReadText(file.string()).find("\"ShowFps\": \"False\""), std::string::npos);
    Prefs::close();
    std::filesystem::remove(file);
}

TEST(SettingsKeys, ACorruptFileStartsANewPlayerAndIsKeptAside) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) /
        ("menus_corrupt_prefs_" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    // The set-aside copy must go as well, or one from an earlier run would satisfy the existence
    // check below.
    std::filesystem::remove(file.string() + ".corrupt");
    // The text breaks off inside the second key, while the first pair is complete and holds 0. A
    // loader that kept the readable part would give a speed of 0, so the speed of 1 below shows
    // that the whole file was dropped. The temporary stream closes at the end of the statement,
    // before the store opens the file.
    std::ofstream(file) << "{\"MouseSensitivity\": 0.0, \"AudioVol";
    Settings w;
    Prefs::open(file.string());
    w.frame();
    EXPECT_FLOAT_EQ(FirstPersonController::CamSpeedM, 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
    Prefs::close();
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + ".corrupt");
}

TEST(SettingsKeys, AntiAliasingReachesOnlyTheSetsInUse) {
    // Set 2 has its volume and layer; set 3 only a layer, so it is not used.
    Settings w;
    GameObject* two = w.object("Two");
    auto* ppv2 = w.add<PostProcessVolume>(two, "PostProcessVolume");
    auto* ppl2 = w.add<PostProcessLayer>(two, "PostProcessLayer");
    auto* ppl3 = w.add<PostProcessLayer>(w.object("Three"), "PostProcessLayer");
    // The extra sets are attached before the first frame so that the manager already has them when
    // it starts and applies the stored values.
    w.screen.manager->PPV2 = ppv2;
    w.screen.manager->PPL2 = ppl2;
    w.screen.manager->PPL3 = ppl3;
    w.frame();
    // No anti-aliasing value is stored, which reads as off, so starting turns a used layer from
    // FXAA to None. A layer still at FXAA is therefore one the manager never wrote to.
    EXPECT_EQ(ppl2->antialiasingMode, PostProcessLayer::Antialiasing::None);
    EXPECT_EQ(ppl3->antialiasingMode, PostProcessLayer::Antialiasing::FXAA);  // untouched
    w.screen.antiAliasing->setIsOn(true);
    w.screen.blur->setIsOn(true);
    EXPECT_EQ(w.screen.layer->antialiasingMode, PostProcessLayer::Antialiasing::TAA);
    EXPECT_EQ(ppl2->antialiasingMode, PostProcessLayer::Antialiasing::TAA);
    EXPECT_EQ(ppl3->antialiasingMode, PostProcessLayer::Antialiasing::FXAA);
    EXPECT_TRUE(ppv2->profile.motionBlur.enabled);
}

TEST(SettingsKeys, BlurAndOcclusionReachOnlyTheSetsInUse) {
    // Set 2 has its volume and layer; set 3 only a volume, so it is not used.
    Settings w;
    GameObject* two = w.object("Two");
    auto* ppv2 = w.add<PostProcessVolume>(two, "PostProcessVolume");
    w.screen.manager->PPV2 = ppv2;
    w.screen.manager->PPL2 = w.add<PostProcessLayer>(two, "PostProcessLayer");
    auto* ppv3 = w.add<PostProcessVolume>(w.object("Three"), "PostProcessVolume");
    w.screen.manager->PPV3 = ppv3;
    w.frame();
    for (bool on : {true, false, true}) {
        w.screen.blur->setIsOn(on);
        w.screen.occlusion->setIsOn(on);
        for (PostProcessVolume* v : {w.screen.volume, ppv2}) {
            EXPECT_EQ(v->profile.motionBlur.enabled, on) << v->gameObject().name;
            EXPECT_EQ(v->profile.ambientOcclusion.enabled, on) << v->gameObject().name;
        }
        EXPECT_FALSE(ppv3->profile.motionBlur.enabled) << "untouched";
        EXPECT_FALSE(ppv3->profile.ambientOcclusion.enabled) << "untouched";
    }
}

TEST(SettingsKeys, AQualityFixedForTheRunDrawsWhateverTheSettingsChoose) {
    Settings w;
    // The override is an index into the same presets, where 1 is Low. It decides what is drawn and
    // leaves the stored and reported level at 4.
    w.engine.qualityOverride = 1;
    PlayerPrefs::SetInt("QualityLevel", 4);
    w.frame();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);  // the player's choice, kept and shown
    EXPECT_STREQ(CurrentQualityPreset().name, "Low");
}

TEST(FrameCounter, ReadsTheSmoothedRealFrameTime) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // The rate is one over the seconds, as a whole number after a leading space: 1 / 0.03 is 33.3
    // and shows 33. Zero seconds, the value before any frame is counted, shows 0 and not a
    // division by zero, and half a frame per second shows 1.
    const Case cases[] = {{1.f / 60, " 60 fps"}, {0.03f, " 33 fps"}, {0, " 0 fps"}, {2, " 1 fps"}};
    for (const Case& c : cases) {
        char text[32];
        Fps::Format(c.seconds, text);
        EXPECT_STREQ(text, c.shown) << c.seconds;
    }
}

TEST(FrameCounter, CountsWhilePausedAndKeepsItsValueWhileHidden) {
    Settings w;
    PlayerPrefs::SetString("ShowFps", "True");
    // The average starts at 0 and closes in on the real frame time, so it takes many frames to
    // come within the one percent allowed here.
    w.frame(60);
    EXPECT_NEAR(w.screen.fps->deltaTime, kDt, kDt * 0.01f);
    // With the clock stopped, scaled frame time is 0, so only a counter fed by real time can move
    // on to the new 20 ms.
    Time::setTimeScale(0);
    w.dt = 0.02f;
    w.frame(60);
    EXPECT_NEAR(w.screen.fps->deltaTime, 0.02f, 0.02f * 0.01f);  // real time: still counting
    float smoothed = w.screen.fps->deltaTime;
    w.screen.showFps->setIsOn(false);
    w.dt = 0.1f;  // frames ten times slower while it is hidden change nothing
    w.frame(10);
    w.screen.showFps->setIsOn(true);
    // Read before another frame runs, since the first visible frame would start pulling the
    // average towards 0.1.
    EXPECT_FLOAT_EQ(w.screen.fps->deltaTime, smoothed);
}

TEST(FrameCounter, DrawsOneWhiteLineAcrossTheTopThreePercentOfTheScreen) {
    Settings w;
    PlayerPrefs::SetString("ShowFps", "True");
    // Set before the frames run, as the line is laid out from the screen size: three percent of
    // 720 is 21.6, cut to 21 for both the height and the font size.
    w.engine.screenWidth = 1280;
    w.engine.screenHeight = 720;
    w.frame(30);
    const ui::DrawItem* line = nullptr;
    for (const ui::DrawItem& d : UiSystem::current()->drawList())
        if (d.kind == ui::DrawItem::Kind::Text && d.text.find(" fps") != std::string::npos)
            line = &d;
    // An assertion that ends the test, because the checks below read through the pointer.
    ASSERT_NE(line, nullptr);
    // If each frame closes a tenth of the gap, 30 frames reach 10 ms * (1 - 0.9^30), about 9.58
    // ms, which is 104 a second and not yet 100. A change to the smoothing or to the frame count
    // changes this text.
    EXPECT_EQ(line->text, " 104 fps");  // 10 ms frames, smoothed from 0 over 30 frames
    EXPECT_FLOAT_EQ(line->rect.x, 0);
    EXPECT_FLOAT_EQ(line->rect.y, 699);  // 720 - 21, origin bottom left
    EXPECT_FLOAT_EQ(line->rect.width, 1280);
    EXPECT_FLOAT_EQ(line->rect.height, 21);
    EXPECT_FLOAT_EQ(line->fontSize, 21);
    EXPECT_EQ(line->alignment, Text::Align::UpperLeft);
    // Hidden, it draws nothing.
    w.screen.showFps->setIsOn(false);
    // The draw list is read again only after a new frame, so that it reflects the switch being
    // off.
    w.frame();
    for (const ui::DrawItem& d : UiSystem::current()->drawList())
        EXPECT_EQ(d.text.find(" fps"), std::string::npos);
}
