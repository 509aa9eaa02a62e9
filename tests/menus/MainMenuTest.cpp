// The main menu's start sequence and settings, the intro card's 2 s gate and the last
// screen's chord and questions.
#include <gtest/gtest.h>

#include "game/menus/StoryProgress.h"
#include "game/threats/HelpPlayerToSprint.h"
#include "platform/prefs.h"
#include "tests/menus/Menus.h"

using namespace pf;

namespace {

// A main menu made of bare objects, with recorders for the sounds and the camera, so that each
// step of the sequence can be read back as an active flag, an animator switch or a volume. The
// controller's fields are filled before the first frame, which runs its start step.
struct Menu : MenuWorld {
    MainMenuUiControler* menu = nullptr;
    GameObject *skl = nullptr, *fade = nullptr, *pellix = nullptr, *mainPanel = nullptr,
               *settings = nullptr, *down = nullptr, *continueButton = nullptr;
    SoundRecorder *music = nullptr, *songMusic = nullptr, *over = nullptr, *click = nullptr;
    FlagAnimator* camera = nullptr;
    Menu() : MenuWorld("MainMenu") {
        GameObject* canvas = object("MenuUI");
        skl = object("Skl");
        fade = object("ExitFadeIn", canvas);
        pellix = object("PellixSC", canvas);
        mainPanel = object("MainMenuSC", canvas);
        settings = object("SettingSC", canvas);
        down = object("DownSC", canvas);
        // A child of the main panel, so it can be seen only while that panel is up; the tests read
        // its own flag with activeSelf.
        continueButton = object("Continue", mainPanel);
        // Stored the wrong way round: the start step sets each panel itself.
        mainPanel->SetActive(false);
        music = add<SoundRecorder>(object("Music"), "SoundRecorder");
        songMusic = add<SoundRecorder>(object("Song"), "SoundRecorder");
        over = add<SoundRecorder>(object("Over"), "SoundRecorder");
        click = add<SoundRecorder>(object("Click"), "SoundRecorder");
        GameObject* cam = object("Camera");
        camera = add<FlagAnimator>(cam, "FlagAnimator");
        menu = add<MainMenuUiControler>(object("Menu"), "MainMenuUiControler");
        menu->Skl = skl;
        menu->ExitFadeIn = fade;
        menu->Music = music;
        menu->AnimationMusic = songMusic;
        menu->OverMouse = over;
        menu->Click = click;
        menu->PellixSC = pellix;
        menu->MainMenuSC = mainPanel;
        menu->SettingSC = settings;
        menu->DownSC = down;
        menu->CameraAnim = camera;
        menu->ContinueSC = continueButton;
        fade->SetActive(false);
    }
    // What the sequence has shown so far, in a fixed order.
    std::string shown() const {
        // The order is that of the marks below, not the order in which things appeared. One
        // comparison therefore covers seven flags, the ones that should be off included: "down
        // GoDown skl" also says that the menu panel has gone.
        std::string s;
        auto mark = [&](const char* name, bool on) {
            if (on) s += std::string(s.empty() ? "" : " ") + name;
        };
        mark("menu", mainPanel->activeSelf());
        mark("down", down->activeSelf());
        mark("GoDown", camera->GetBool("GoDown"));
        mark("skl", skl->activeSelf());
        mark("GoDownM", camera->GetBool("GoDownM"));
        mark("pellix", pellix->activeSelf());
        mark("fade", fade->activeSelf());
        return s;
    }
};

}  // namespace

// The clock's speed, the volume and the cursor belong to the whole game and not to a scene, so the
// menu has to set them itself after any level.
TEST(MainMenu, StartStepSetsTheClockTheVolumeAndThePanels) {
    Menu w;
    Time::setTimeScale(0);        // quit to the menu from a pause
    AudioListener::setVolume(0);  // or from a muted level
    w.frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_EQ(w.shown(), "menu");
    EXPECT_FALSE(w.settings->activeSelf());
    // The cursor is free every frame, whatever locked it.
    Cursor::setLockState(CursorLockMode::Locked);
    Cursor::setVisible(false);
    w.frame();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
}

// The steps come at 2, 9.5, 11.5 and 16.5 s, each looked at 0.01 s before and after, and the load
// comes 1.7 s after the fade, at 18.2 s.
TEST(MainMenu, TheStartSequenceReachesTheIntroCardIn18Point2Seconds) {
    struct Mark {
        float at;  // game seconds after the start button
        const char* shown;
    };
    const Mark marks[] = {
        {0.01f, "menu down GoDown"},
        {1.99f, "menu down GoDown"},
        {2.01f, "down GoDown skl"},
        {9.49f, "down GoDown skl"},
        {9.51f, "down GoDown skl GoDownM"},
        {11.49f, "down GoDown skl GoDownM"},
        {11.51f, "down GoDown skl GoDownM pellix"},
        {16.49f, "down GoDown skl GoDownM pellix"},
        {16.51f, "down GoDown skl GoDownM pellix fade"},
    };
    Menu w;
    w.frame();
    w.menu->StartAniamtion();
    // This world has no Ads_Manager: the advert is skipped with a log line and the sequence runs
    // on regardless.
    EXPECT_EQ(w.count("no advert manager: interstitial skipped"), 1);
    float done = 0;
    for (const Mark& m : marks) {
        // The marks count from the button and wait() from now, so the time already spent is taken
        // off: from 1.99 to 2.01 is a wait of 0.02 s.
        w.wait(m.at - done);
        done = m.at;
        EXPECT_EQ(w.shown(), m.shown) << m.at;
        EXPECT_EQ(w.sceneName(), "MainMenu");
    }
    w.wait(18.19f - done);
    EXPECT_EQ(w.sceneName(), "MainMenu");
    w.wait(0.02f);
    EXPECT_EQ(w.sceneName(), "StartStoryB");
    // One entry: the scene was loaded once and with the right name.
    EXPECT_EQ(Bell::arrivals, std::vector<std::string>{"StartStoryB"});
}

// The sequence counts game time. One second runs, the 30 paused ones add nothing, and 17.3 more
// make 18.3, just past the load at 18.2. If paused time counted, the scene would have changed
// during the long wait.
TEST(MainMenu, APausedClockHoldsTheSequence) {
    Menu w;
    w.frame();
    w.menu->StartAniamtion();
    w.wait(1);
    Time::setTimeScale(0);
    w.wait(30);
    EXPECT_EQ(w.shown(), "menu down GoDown");
    Time::setTimeScale(1);
    w.wait(17.3f);
    EXPECT_EQ(w.sceneName(), "StartStoryB");
}

// Both sounds begin at volume 1 and fade by game time, so the expected values are 1 - 0.2 * 1 =
// 0.8 and, later, 1 - 0.175 * 1 = 0.825. The tolerance of 0.005 leaves room for the fade moving in
// frame steps.
TEST(MainMenu, TheMenuMusicFadesAndTheButtonsGoQuiet) {
    Menu w;
    w.frame();
    w.menu->StartAniamtion();
    w.wait(1);
    // 0.2 a second for the menu music; the button sounds are muted.
    EXPECT_NEAR(w.music->vol, 0.8f, 0.005f);
    EXPECT_TRUE(w.click->muted);
    EXPECT_TRUE(w.over->muted);
    // The sequence music has its own fade, which waits for "GoDownM" at 9.5 s, so it is still at
    // full volume here.
    EXPECT_FLOAT_EQ(w.songMusic->vol, 1);
    w.wait(9.5f);  // 1 s after "GoDownM": 0.175 a second for the sequence music
    EXPECT_NEAR(w.songMusic->vol, 0.825f, 0.005f);
    // At 0.2 a second the menu music is silent after 5 s. By now, at 10.5 s, a fade with no lower
    // limit would stand at -1.1.
    EXPECT_FLOAT_EQ(w.music->vol, 0);  // stops at 0
}

// The first chain loads at 18.2 s: 1.5 + 16.68 = 18.18 is still the menu and 0.03 s later it is
// not. The second chain would load at 19.7 s, but it ends with the menu scene, so the last wait,
// up to 21.21 s, brings no second arrival.
TEST(MainMenu, ASecondPressRunsASecondChainThatTheFirstLoadEnds) {
    Menu w;
    auto* ads = w.add<Ads_Manager>(w.object("AdsManager"), "Ads_Manager");
    ASSERT_NE(ads, nullptr);
    w.frame();
    // The advert manager makes itself known through Instance during the first frame, so the button
    // must not be pressed before that. Each press then asks for its own advert.
    ASSERT_EQ(Ads_Manager::Instance, ads);
    w.menu->StartAniamtion();
    w.wait(1.5f);
    w.menu->StartAniamtion();
    EXPECT_EQ(w.count("Show Inter Ads"), 2);
    EXPECT_EQ(w.count("no advert manager: interstitial skipped"), 0);
    w.wait(16.68f);
    EXPECT_EQ(w.sceneName(), "MainMenu");
    w.wait(0.03f);
    EXPECT_EQ(w.sceneName(), "StartStoryB");
    w.wait(3);
    EXPECT_EQ(Bell::arrivals, std::vector<std::string>{"StartStoryB"});
}

// Back turns the camera's switch off at once but leaves the panel for one second, so the settings
// do not vanish while they are still in view.
TEST(MainMenu, SettingsStayUpWhileTheCameraTurnsBack) {
    Menu w;
    w.frame();
    w.menu->Settings();
    EXPECT_TRUE(w.settings->activeSelf());
    EXPECT_TRUE(w.camera->GetBool("GoSettings"));
    w.menu->Back();
    EXPECT_FALSE(w.camera->GetBool("GoSettings"));
    w.wait(0.99f);
    EXPECT_TRUE(w.settings->activeSelf());
    w.wait(0.02f);
    EXPECT_FALSE(w.settings->activeSelf());
}

namespace {
// The order matters: a level is offered for continuing only when it comes after "SampleScene"
// here.
const std::vector<std::string> kStory = {"MainMenu",   "StartStoryB", "SampleScene",
                                         "Warehouse",  "level3",      "Warehouse2",
                                         "Warehouse3", "Warehouse4",  "LastGameUI"};
}  // namespace

// The rule is tried with no stored name, with names at or before the restaurant, with one outside
// the story and with three that follow it.
TEST(MainMenu, ContinueIsOfferedOnlyForAStoryLevelAfterTheRestaurant) {
    struct Case {
        const char* stored;  // the last level reached; null for a first run
        bool offered;
    };
    const Case cases[] = {
        {nullptr, false}, {"SampleScene", false}, {"StartStoryB", false}, {"NoSuchScene", false},
        {"", false},      {"Warehouse", true},    {"Warehouse2", true},   {"Warehouse4", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        Menu w;
        // The story must be known before the first frame, when the menu decides whether to show
        // the button.
        w.engine.setStory(kStory);
        // A null leaves the key out of the store, while the empty string writes an empty value;
        // neither may be offered.
        if (c.stored) PlayerPrefs::SetString("LastStoryLevel", c.stored);
        w.continueButton->SetActive(!c.offered);  // stored the wrong way round
        w.frame();
        EXPECT_EQ(w.continueButton->activeSelf(), c.offered);
        // ContinueLevel gives an empty name when there is nothing to continue, whatever the store
        // holds.
        EXPECT_EQ(StoryProgress::ContinueLevel(), c.offered ? c.stored : "");
        // A press with nothing to continue does nothing.
        w.menu->Continue();
        // Longer than the 1.7 s of the fade, so a wrongly started trip would have arrived by now.
        w.wait(2);
        EXPECT_EQ(w.sceneName(), c.offered ? c.stored : "MainMenu");
    }
}

// Run with the flag both ways, since a trip that always set or always cleared it would pass with
// one value alone.
TEST(MainMenu, ContinueFadesIntoTheLevelWithThePlayerFreeAndTheChaseDeathKept) {
    for (bool diedOnce : {false, true}) {
        SCOPED_TRACE(diedOnce);
        Menu w;
        w.engine.setStory(kStory);
        PlayerPrefs::SetString("LastStoryLevel", "Warehouse2");
        w.frame();
        // Set after the first frame, so the 1 found after the load comes from continuing and not
        // from the menu's start step.
        FirstPersonController::SpeedM = 0;  // left frozen by the level the player quit
        FirstPersonController::CamSpeedM = 0;
        HelpPlayerToSprint::DiedOnce = diedOnce;
        w.menu->Continue();
        // The fade stands alone in the text, so the main panel has been put away in the same call.
        EXPECT_EQ(w.shown(), "fade");
        w.menu->Continue();  // a second press is the same trip
        // Measured from the first press: still the menu at 1.69 s, the level at 1.71 s. A second
        // trip would show as a second arrival.
        w.wait(1.69f);
        EXPECT_EQ(w.sceneName(), "MainMenu");
        w.wait(0.02f);
        EXPECT_EQ(w.sceneName(), "Warehouse2");
        EXPECT_EQ(Bell::arrivals, std::vector<std::string>{"Warehouse2"});
        EXPECT_FLOAT_EQ(FirstPersonController::SpeedM, 1);
        EXPECT_FLOAT_EQ(FirstPersonController::CamSpeedM, 1);
        EXPECT_EQ(HelpPlayerToSprint::DiedOnce, diedOnce);
        // The flag is static and would otherwise carry over into the next test.
        HelpPlayerToSprint::DiedOnce = false;
    }
}

// "PlayerYard" is not in the story and leaves the store untouched. The fallback "none" makes a
// missing key look different from an empty one.
TEST(StoryProgress, OnlyAStoryLevelIsKept) {
    struct Case {
        const char* arrived;
        const char* kept;  // null: nothing stored
    };
    const Case cases[] = {
        {"PlayerYard", nullptr}, {"SampleScene", "SampleScene"}, {"Warehouse4", "Warehouse4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrived);
        MenuWorld w("MainMenu");
        w.engine.setStory(kStory);
        w.frame();
        StoryProgress::LevelStarted(c.arrived);
        EXPECT_EQ(PlayerPrefs::HasKey("LastStoryLevel"), c.kept != nullptr);
        EXPECT_EQ(PlayerPrefs::GetString("LastStoryLevel", "none"), c.kept ? c.kept : "none");
    }
}

// The store holds the last level and not the furthest one. After "SampleScene" the name is still
// stored, but it offers nothing, so the older "Warehouse2" must be gone.
TEST(StoryProgress, TheLastLevelReachedWinsEvenAnEarlierOne) {
    MenuWorld w("MainMenu");
    w.engine.setStory(kStory);
    w.frame();
    StoryProgress::LevelStarted("Warehouse2");
    EXPECT_EQ(StoryProgress::ContinueLevel(), "Warehouse2");
    // A new game from the start: the restaurant is the last level reached again.
    StoryProgress::LevelStarted("SampleScene");
    EXPECT_EQ(StoryProgress::ContinueLevel(), "");
}

// The cases lie 0.05 s either side of the two-second gate, with one very early and one very late
// press.
TEST(IntroCard, SpaceStartsTheRestaurantOnlyAfterTwoSeconds) {
    struct Case {
        float pressAt;  // seconds after the card opened
        bool loads;
    };
    const Case cases[] = {{0.1f, false}, {1.95f, false}, {2.05f, true}, {30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressAt);
        MenuWorld w("StartStoryB");
        GameObject* prompt = w.object("SkipUI");
        auto* card = w.add<StartText_PressSPACEtoC>(w.object("Card"), "StartText_PressSPACEtoC");
        card->SkipUI = prompt;
        card->CanSkip = true;  // the start step closes it whatever the scene stored
        w.frame();
        EXPECT_FALSE(card->CanSkip);
        EXPECT_FALSE(prompt->activeSelf());
        // The frame above has already used one step of kDt, so it is taken off to make the press
        // fall pressAt seconds after the card opened.
        w.wait(c.pressAt - kDt);
        // The prompt and the key share one gate: the prompt is up exactly when a press would load
        // the restaurant.
        EXPECT_EQ(prompt->activeSelf(), c.loads);
        w.press(Key::Space);
        w.frame();
        EXPECT_EQ(w.sceneName(), c.loads ? "SampleScene" : "StartStoryB");
    }
}

// SpeackN is the number of the open question, 0 before the chord. Either answer moves on from
// questions 1, 2 and 3; only at 4 do they differ, where yes quits and no stays. So "cyyny" goes 1,
// 2, 3, 4 and quits, while "cnynnnn" stays at 4.
TEST(LastScreen, TheChordOpensTheQuestionsAndOnlyTheFourthYesQuits) {
    struct Case {
        const char* answers;  // y / n, after the chord when it starts with 'c'
        int speackN;
        const char* open;  // the panel showing at the end
        bool quits;
    };
    const Case cases[] = {
        {"yn", 0, "hint", false},  // before the chord nothing answers
        {"c", 1, "sure", false},        {"cy", 2, "notSure", false},
        {"cnn", 3, "noMeansNo", false}, {"cnyn", 4, "chill", false},
        {"cnynnnn", 4, "chill", false}, {"cyyny", 4, "chill", true},
        {"cnnnn", 4, "chill", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        MenuWorld w("LastGameUI");
        auto* last = w.add<latGameManager>(w.object("Exit"), "latGameManager");
        GameObject* hint = w.object("HoldBs");
        GameObject* sure = w.object("AreUSureUWantToExit");
        GameObject* notSure = w.object("SoUAreNotSure");
        GameObject* noMeansNo = w.object("ByNoUMenNo");
        GameObject* chill = w.object("OkChill");
        last->HoldBs = hint;
        last->AreUSureUWantToExit = sure;
        last->SoUAreNotSure = notSure;
        last->ByNoUMenNo = noMeansNo;
        last->OkChill = chill;
        // Hidden beforehand, so that the start step has to bring the hint up itself.
        hint->SetActive(false);
        w.frame();
        EXPECT_TRUE(hint->activeSelf());
        for (const char* a = c.answers; *a; ++a) {
            if (*a == 'c') {
                // The six keys go down together for one frame and are let go before the next
                // letter, because a chord still held would send the questions back to the first.
                for (Key k : {Key::LeftAlt, Key::Q, Key::G, Key::Z, Key::O, Key::P})
                    w.input->keyDown(k);
                w.frame();
                for (Key k : {Key::LeftAlt, Key::Q, Key::G, Key::Z, Key::O, Key::P})
                    w.input->keyUp(k);
            } else {
                *a == 'y' ? last->Yes() : last->No();
            }
            w.frame();
        }
        EXPECT_EQ(last->SpeackN, c.speackN);
        // Names each panel that is up, joined by commas. A single name in the result therefore
        // also proves that the other four are closed.
        std::string open;
        for (auto [name, o] : {std::pair{"hint", hint},
                               {"sure", sure},
                               {"notSure", notSure},
                               {"noMeansNo", noMeansNo},
                               {"chill", chill}})
            if (o->activeSelf()) open += std::string(open.empty() ? "" : ",") + name;
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(w.engine.quitRequested(), c.quits);
        // The chord logs its line on each frame it is held, and here it is held for one.
        EXPECT_EQ(w.count("Are You Sure?"), c.answers[0] == 'c' ? 1 : 0);
    }
}

// Unlike the test above, the keys stay down between frames, which shows that the chord is read as
// held and not as newly pressed.
TEST(LastScreen, FiveOfTheSixKeysAreNoChordAndHoldingItSendsTheQuestionsBack) {
    MenuWorld w("LastGameUI");
    auto* last = w.add<latGameManager>(w.object("Exit"), "latGameManager");
    // The pointers to the script's five panel fields let one loop fill them all; which panel is
    // open does not matter here, only SpeackN.
    for (GameObject** slot : {&last->HoldBs, &last->AreUSureUWantToExit, &last->SoUAreNotSure,
                              &last->ByNoUMenNo, &last->OkChill})
        *slot = w.object("Panel");
    w.frame();
    for (Key k : {Key::LeftAlt, Key::Q, Key::G, Key::Z, Key::O}) w.input->keyDown(k);
    w.frame(3);
    EXPECT_EQ(last->SpeackN, 0);
    // The sixth key completes the chord: the next frame opens question 1 and logs the line once.
    w.input->keyDown(Key::P);
    w.frame();
    last->Yes();
    last->Yes();
    // Two answers with no frame between them move from 1 to 3.
    EXPECT_EQ(last->SpeackN, 3);
    // Both frames see the chord and log again, which makes three lines with the one from the
    // opening.
    w.frame(2);  // still held: back to the first question, logged every frame
    EXPECT_EQ(last->SpeackN, 1);
    EXPECT_EQ(w.count("Are You Sure?"), 3);
    // Letting go leaves the question open.
    for (Key k : {Key::LeftAlt, Key::Q, Key::G, Key::Z, Key::O, Key::P}) w.input->keyUp(k);
    // With the keys up the frame changes nothing, so the question stays at 1 and does not fall
    // back to 0.
    w.frame();
    EXPECT_EQ(last->SpeackN, 1);
}
