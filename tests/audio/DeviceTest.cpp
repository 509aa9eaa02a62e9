// The SDL backend, on SDL's file-writing audio driver: the callback runs on SDL's audio thread
// at the device's pace, moves the voices on and writes the mix where a speaker would be.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/audio/AudioFixture.h"

using namespace pf;
using audiotest::AudioWorld;

namespace {

struct DiskDevice {
    std::string file;
    DiskDevice() {
        file = (std::filesystem::temp_directory_path() /
                ("pf-audio-" + std::to_string(::getpid()) + ".raw"))
                   .string();
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskDevice() {
        ::unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove(file);
    }
    std::vector<float> samples() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::vector<float> out(bytes.size() / sizeof(float));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
        return out;
    }
};

// Steps the game in real time until `done` or the timeout.
template <class F>
bool runUntil(AudioWorld& w, F done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        w.frames(1, 1.f / 60);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(AudioDevice, TheCallbackPlaysTheMixAndEndsTheClip) {
    DiskDevice disk;
    AudioWorld w;
    std::string error;
    ASSERT_TRUE(w.audio().openDevice(error, 48000, 512)) << error;
    EXPECT_TRUE(w.audio().deviceOpen());
    AudioSource* s = w.source(w.clip(48000, 0.2, 0.5f));
    s->setVolume(0.5f);
    s->Play(4800);  // 0.1 s of silence first
    // Frame time plays no part now: a long frame does not end the clip, the device does.
    w.frames(1, 10.f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(runUntil(
        w, [&] { return !s->isPlaying(); }, 5.0))
        << "the device never finished";
    w.audio().closeDevice();
    EXPECT_FALSE(w.audio().deviceOpen());

    std::vector<float> out = disk.samples();
    ASSERT_GT(out.size(), 2u * 48000 * 3 / 10);
    size_t first = 0;
    while (first < out.size() && out[first] == 0) ++first;
    ASSERT_LT(first, out.size()) << "nothing was heard";
    EXPECT_FLOAT_EQ(out[first], 0.25f) << "clip value times the source volume";
    EXPECT_FLOAT_EQ(out[first + 1], 0.25f) << "on both sides";
    size_t loud = 0;
    for (size_t i = first; i < out.size() && out[i] != 0; ++i) ++loud;
    EXPECT_EQ(loud, 2u * 9600) << "exactly the clip's 0.2 s, in stereo";
}

TEST(AudioDevice, ClosingHandsBackToTheNullBackend) {
    DiskDevice disk;
    AudioWorld w;
    std::string error;
    ASSERT_TRUE(w.audio().openDevice(error)) << error;
    AudioSource* s = w.source(w.clip(48000, 10.0));
    s->Play();
    ASSERT_TRUE(runUntil(
        w, [&] { return s->time() > 0.05f; }, 5.0));
    w.audio().closeDevice();
    w.frames(1, 0);
    float before = s->time();
    w.frames(30, 1.f / 60);
    EXPECT_NEAR(s->time(), before + 0.5f, 1e-3) << "frame time moves it on again";
}

TEST(AudioDevice, AMissingDriverIsAClearError) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioWorld w;
    std::string error;
    EXPECT_FALSE(w.audio().openDevice(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(w.audio().deviceOpen());
    ::unsetenv("SDL_AUDIODRIVER");
    AudioSource* s = w.source(w.clip(44100, 0.5));
    s->Play();
    w.frames(32, 1.f / 64);
    EXPECT_FALSE(s->isPlaying()) << "the null backend still runs";
}

}  // namespace

TEST(AudioDevice, ALoudSoundLibraryWithNoCardLeavesOnlyOurLine) {
    // ALSA told to use a card that is not there complains on stderr by itself; the game's
    // one warning says it, so nothing of ALSA's own may come out.
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("ALSA_CARD", "NoSuchCard", 1);
    const std::string said =
        (std::filesystem::temp_directory_path() / ("pf-alsa-" + std::to_string(::getpid())))
            .string();
    std::fflush(stderr);
    const int keep = ::dup(2);
    std::FILE* into = std::fopen(said.c_str(), "w");
    ASSERT_NE(into, nullptr);
    ::dup2(::fileno(into), 2);
    std::string error;
    bool opened = false;
    {
        AudioWorld w;
        opened = w.audio().openDevice(error, 48000, 512);
        w.audio().closeDevice();
    }
    std::fflush(stderr);
    ::dup2(keep, 2);
    ::close(keep);
    std::fclose(into);
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("ALSA_CARD");
    std::ifstream in(said);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(said);
    EXPECT_FALSE(opened);
    EXPECT_NE(error.find("cannot open the sound device"), std::string::npos) << error;
    EXPECT_EQ(text, "");
}
