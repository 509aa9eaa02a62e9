// Captions for the story's sounds: a line while a captioned clip plays (at least long enough to
// read, a looping one as long as it goes on), nothing for clips without a line, for a muted
// source or with captions off; and a cutscene played by the game with captions on.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"
#include "game/cutscenes/SoundCaptions.h"
#include "game/menus/SettingsManager.h"
#include "platform/prefs.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Playthrough.h"

using namespace pf;

namespace {

using Shown = std::array<std::string_view, SoundCaptions::kMaxShown>;

struct Captioned : GameWorld {
    SoundCaptions* captions = nullptr;
    explicit Captioned(bool on) : GameWorld("Cutscene", 0.01f) {
        SettingsManager::CaptionsOn = false;
        Prefs::close();  // an empty store in memory
        PlayerPrefs::DeleteAll();
        if (on) PlayerPrefs::SetString("Captions", "True");
        captions = add<SoundCaptions>(object("Captions"), "SoundCaptions");
    }
    ~Captioned() {
        PlayerPrefs::DeleteAll();
        Prefs::close();
        SettingsManager::CaptionsOn = false;
    }
    AudioSource* source(std::string_view name, std::string_view clip, bool loop = false) {
        auto* s = add<AudioSource>(object(name), "AudioSource");
        s->setClip(Audio::FindClip(clip));
        EXPECT_NE(s->clip(), nullptr) << clip;
        s->setLoop(loop);
        return s;
    }
};

}  // namespace

TEST(SoundCaptions, TheTableGivesEachStorySoundItsWords) {
    Captioned w(true);
    w.frame();
    struct Case {
        const char* clip;
        const char* words;  // null: not captioned
    };
    for (const Case& c :
         {Case{"Growl", "[a growl behind the door]"}, Case{"Alarm", "[an alarm wails]"},
          Case{"GunShot", "[a gunshot]"}, Case{"Bang", "[a loud bang]"},
          Case{"Footstep", "[heavy footsteps]"}, Case{"Squish", "[a wet splash]"},
          Case{"DoorOpen", nullptr}, Case{"Footsteps", nullptr}, Case{"Click", nullptr}}) {
        const std::string* words = w.captions->captionOf(c.clip);
        if (c.words) {
            ASSERT_NE(words, nullptr) << c.clip;
            EXPECT_EQ(*words, c.words);
        } else {
            EXPECT_EQ(words, nullptr) << c.clip;
        }
    }
}

TEST(SoundCaptions, AShortSoundStaysLongEnoughToRead) {
    Captioned w(true);
    AudioSource* hit = w.source("Hit", "Hit");  // 0.2 s: the 1.5 s floor holds it
    AudioSource* door = w.source("Door", "DoorOpen");
    w.frame();
    hit->Play();
    door->Play();
    w.frame();
    EXPECT_EQ(w.captions->shown(), (Shown{"[a heavy blow]", "", "", ""}));
    w.wait(1.3f);
    EXPECT_EQ(w.captions->shown()[0], "[a heavy blow]");
    w.wait(0.3f);
    EXPECT_EQ(w.captions->shown(), (Shown{"", "", "", ""}));
}

TEST(SoundCaptions, ALoopingSoundIsCaptionedUntilItStops) {
    Captioned w(true);
    AudioSource* alarm = w.source("Alarm", "Alarm", true);
    w.frame();
    alarm->Play();
    w.wait(5);
    EXPECT_EQ(w.captions->shown()[0], "[an alarm wails]");
    alarm->Stop();
    w.frame();
    EXPECT_EQ(w.captions->shown()[0], "");
}

TEST(SoundCaptions, RepeatsShareALineAndTheNewestReplacesTheOldest) {
    Captioned w(true);
    AudioSource* step = w.source("Step", "Footstep");
    const char* clips[] = {"Bang", "GunShot", "Smash", "Shatter"};
    AudioSource* others[4];
    for (int i = 0; i < 4; ++i) others[i] = w.source(clips[i], clips[i]);
    w.frame();
    step->Play();
    w.frame();
    step->PlayOneShot(step->clip());
    w.frame();
    EXPECT_EQ(w.captions->shown(), (Shown{"[heavy footsteps]", "", "", ""}));
    for (AudioSource* s : others) {
        s->Play();
        w.frame();
    }
    EXPECT_EQ(w.captions->shown(),
              (Shown{"[a loud bang]", "[a gunshot]", "[something smashes]", "[glass shatters]"}));
}

TEST(SoundCaptions, NothingIsSaidWhenOffOrUnheard) {
    {
        Captioned w(false);
        AudioSource* growl = w.source("Growl", "Growl");
        w.frame();
        growl->Play();
        w.frame();
        EXPECT_EQ(w.captions->shown()[0], "");
    }
    {
        Captioned w(true);
        AudioSource* growl = w.source("Growl", "Growl", true);
        growl->setMute(true);
        w.frame();
        growl->Play();
        w.frame();
        EXPECT_EQ(w.captions->shown()[0], "");
        // Muted while it goes on: the line goes with the sound.
        growl->setMute(false);
        growl->Play();
        w.frame();
        EXPECT_EQ(w.captions->shown()[0], "[a growl behind the door]");
        growl->setMute(true);
        w.frame();
        EXPECT_EQ(w.captions->shown()[0], "");
    }
    {
        // Turned off in the settings while a line shows: it goes at once.
        Captioned w(true);
        AudioSource* growl = w.source("Growl", "Growl", true);
        w.frame();
        growl->Play();
        w.frame();
        EXPECT_EQ(w.captions->shown()[0], "[a growl behind the door]");
        SettingsManager::CaptionsOn = false;
        w.frame();
        EXPECT_EQ(w.captions->shown()[0], "");
    }
}

TEST(SoundCaptions, ASoundGoingBeforeTheCaptionsStartIsCaptioned) {
    Captioned w(true);
    AudioSource* growl = w.source("Growl", "Growl", true);
    growl->Play();  // as a sound playing on wake does, before any script has started
    w.frame();
    EXPECT_EQ(w.captions->shown()[0], "[a growl behind the door]");
}

TEST(SoundCaptions, ACutsceneIsCaptionedInTheChosenLanguage) {
    Playthrough run =
        Playthrough::play("--content content --script content/scripts/cutscenes/captions.txt");
    EXPECT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
}

TEST(SoundCaptions, AScenePlayedOnItsOwnShowsTheStoredLanguageAndCaptions) {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("captions_prefs_" + std::to_string(::getpid()));
    std::ofstream(prefs) << "{\"Language\": \"de\", \"Captions\": \"True\"}";
    Playthrough run = Playthrough::play(
        "--content content --scene \"EndAnimationWarehouse 1\" --prefs " + prefs.string() +
        " --script content/scripts/cutscenes/captions_stored.txt");
    EXPECT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    std::filesystem::remove(prefs);
}
