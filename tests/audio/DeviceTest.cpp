// The sound device, as OpenAL finds it. OpenAL reads its drivers once per process, so each
// case runs in a fresh copy of this program (a death test run in a new process), with the
// environment it needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/audio/AudioFixture.h"
#include "tests/support/SoundCapture.h"

using namespace pf;
using audiotest::AudioWorld;

namespace {

class AudioDevice : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Steps the game in real time until `done` or the timeout.
template <class F>
bool runUntil(AudioWorld& w, F done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        w.frames(1, 1.f / 60);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return false;
}

TEST_F(AudioDevice, WithoutOneTheGameSaysSoOnceAndItsSoundsKeepTheirTime) {
    EXPECT_EXIT(
        {
            // Only ALSA, sent to a card that is not there: left alone it would complain in
            // lines of its own on stderr, and so would OpenAL.
            ::setenv("ALSOFT_DRIVERS", "alsa", 1);
            ::setenv("ALSA_CARD", "NoSuchCard", 1);
            AudioWorld w;
            std::string error;
            const bool opened = w.audio().openDevice(error);
            AudioSource* s = w.source(w.clip(44100, 0.5));
            s->Play();
            w.frames(31, 1.f / 64);
            const bool playing = s->isPlaying();
            w.frames(2, 1.f / 64);
            const bool ok = !opened && error == "cannot open the sound device" &&
                            !w.audio().deviceOpen() && playing && !s->isPlaying();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST_F(AudioDevice, OneThatOpensPlaysTheMixAtItsOwnPace) {
    // OpenAL's own file-writing driver stands in for a sound card.
    // The case runs again from its start in the new process: the folder is handed down.
    const char* given = ::getenv("PF_DEVICE_TEST_DIR");
    const std::string dir =
        given
            ? given
            : (std::filesystem::temp_directory_path() / ("pf-device-" + std::to_string(::getpid())))
                  .string();
    ::setenv("PF_DEVICE_TEST_DIR", dir.c_str(), 1);
    std::filesystem::create_directories(dir);
    const std::string wav = dir + "/out.wav", conf = dir + "/alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = 48000\nchannels = stereo\n"
                           "sample-type = int16\n[wave]\nfile = "
                        << wav << "\n";
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_CONF", conf.c_str(), 1);
            ::setenv("ALSOFT_DRIVERS", "wave", 1);
            AudioWorld w;
            std::string error;
            if (!w.audio().openDevice(error) || !w.audio().deviceOpen()) std::exit(2);
            AudioSourceImpl* s = w.source(w.clip(48000, 0.3, 0.5f));
            s->spatial_ = false;
            s->Play();
            // The clip's end is the game's clock, as everywhere; the device plays alongside.
            if (!runUntil(
                    w, [&] { return !s->isPlaying(); }, 5.0))
                std::exit(3);
            runUntil(
                w, [] { return false; }, 0.3);
            w.audio().closeDevice();
            std::exit(w.audio().deviceOpen() ? 4 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    pf::testing::SoundCapture heard = pf::testing::SoundCapture::read(wav);
    EXPECT_EQ(heard.error, "");
    EXPECT_GT(heard.peakDb(heard.all()), -12) << "the clip reached the device";
    std::filesystem::remove_all(dir);
    ::unsetenv("PF_DEVICE_TEST_DIR");
}

}  // namespace
