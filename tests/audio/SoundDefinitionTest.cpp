// Procedural sound definitions, WAV decoding and the clip library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundClip.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "platform/audio.h"

using namespace pf;

namespace {

// Checks the ways a clip comes into being: JSON definitions rendered to samples, WAV bytes
// decoded, and files found by ClipLibrary or by a first lookup through Audio::FindClip. The
// definition and WAV tests work in memory and compare samples with values worked out by hand, or
// error messages with their exact text. The library tests write real files into a TempDir. Clips
// loaded there stay registered for the whole run, so the names used in those tests must not
// collide with each other or with the game's own sounds.
std::unique_ptr<SoundClip> render(const std::string& json, std::string* errorOut = nullptr) {
    std::string error;
    auto clip = RenderSoundDefinition("t", json, error);
    if (errorOut) *errorOut = error;
    // A caller that passes errorOut expects a failure and checks it itself; for the others a
    // missing clip fails here, with the reason shown.
    EXPECT_TRUE(clip || errorOut) << error;
    return clip;
}

TEST(SoundDefinition, AToneAtItsRateAndLength) {
    auto c = render(R"({"sampleRate": 48000, "layers": [
        {"type": "tone", "frequency": 1000, "duration": 0.5, "gain": 0.5}]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->frequency(), 48000);
    EXPECT_EQ(c->channels(), 1);
    EXPECT_EQ(c->samples(), 24000);
    EXPECT_FLOAT_EQ(c->length(), 0.5f);
    // 48 samples to a cycle: sample 12 is the crest, 30 is 5/8 of the way round.
    const std::pair<int, float> want[] = {
        {0, 0}, {5, 0.304381f}, {12, 0.5f}, {30, -0.353553f}, {47, -0.065263f}};
    // The points off the crest matter: a sine is nearly flat at its top, so a small phase error
    // would hide at sample 12 but shows at 5 or 47. Sample 5 is 0.5 x sin(37.5 degrees) =
    // 0.304381.
    for (auto [i, v] : want) EXPECT_NEAR(c->data()[i], v, 1e-5) << i;
}

TEST(SoundDefinition, WaveShapes) {
    // Sample 12 of a 1 kHz wave at 48 kHz sits a quarter through its cycle.
    struct Case {
        const char* wave;
        float quarter;
        float threeQuarters;
    } cases[] = {{"sine", 1, -1}, {"square", 1, -1}, {"triangle", 1, -1}, {"saw", 0.5f, -0.5f}};
    for (const Case& k : cases) {
        auto c =
            render(std::string(R"({"sampleRate": 48000, "layers": [{"type": "tone", "wave": ")") +
                   k.wave + R"(", "frequency": 1000, "duration": 0.01}]})");
        ASSERT_TRUE(c) << k.wave;
        EXPECT_NEAR(c->data()[12], k.quarter, 1e-4) << k.wave;
        EXPECT_NEAR(c->data()[36], k.threeQuarters, 1e-4) << k.wave;
    }
}

TEST(SoundDefinition, EnvelopeShapesALayer) {
    // A square wave is +1 for the first half of each cycle, so the samples read the envelope.
    // At 8000 Hz, sample 8 n is at n ms.
    auto c = render(R"({"sampleRate": 8000, "layers": [{"type": "tone", "wave": "square",
        "frequency": 1, "duration": 0.4,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.1}}]})");
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->data()[0], 0, 1e-6);
    EXPECT_NEAR(c->data()[8 * 50], 0.5, 1e-6);    // half way up the attack
    EXPECT_NEAR(c->data()[8 * 100], 1, 1e-6);     // peak
    EXPECT_NEAR(c->data()[8 * 150], 0.75, 1e-6);  // half way down to the sustain
    EXPECT_NEAR(c->data()[8 * 250], 0.5, 1e-6);   // sustain
    EXPECT_NEAR(c->data()[8 * 350], 0.25, 1e-6);  // half way through the release
    // The release is part of the duration: it takes the last 0.1 s, from 300 to 400 ms, and adds
    // nothing to the length.
    EXPECT_EQ(c->samples(), 8 * 400);
}

TEST(SoundDefinition, LayersStartLaterRepeatAndSum) {
    // The first layer sounds at 100, 300 and 500 ms for 50 ms each, the second from 500 to 600 ms.
    // At 0.01 Hz a square wave stays at +1 for 50 s, so each sample is simply the sum of the gains
    // sounding then.
    auto c = render(R"({"sampleRate": 8000, "length": 1, "layers": [
        {"type": "tone", "wave": "square", "frequency": 0.01, "duration": 0.05, "gain": 0.25,
         "start": 0.1, "repeat": {"count": 3, "every": 0.2}},
        {"type": "tone", "wave": "square", "frequency": 0.01, "start": 0.5, "duration": 0.1, "gain": 0.5}]})");
    ASSERT_TRUE(c);
    auto at = [&](int ms) { return c->data()[8 * ms]; };
    // The given length wins over the layers' end at 0.6 s; the rest is silence.
    EXPECT_EQ(c->samples(), 8000);
    // Sample 799, the last one before the first layer starts at 800.
    EXPECT_EQ(c->data()[8 * 100 - 1], 0.f);
    EXPECT_FLOAT_EQ(at(100), 0.25f);
    EXPECT_EQ(at(150), 0.f);
    EXPECT_FLOAT_EQ(at(300), 0.25f);
    EXPECT_FLOAT_EQ(at(520), 0.75f) << "third repeat and second layer overlap";
    EXPECT_FLOAT_EQ(at(580), 0.5f);
    EXPECT_EQ(at(700), 0.f);
}

TEST(SoundDefinition, LengthDefaultsToTheLastLayersEnd) {
    // The second repeat starts at 0.2 + 0.5 = 0.7 s and lasts 0.1 s. With no sampleRate given, the
    // clip gets 44100 Hz.
    auto c = render(R"({"layers": [{"type": "noise", "duration": 0.1, "start": 0.2,
                                    "repeat": {"count": 2, "every": 0.5}}]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->frequency(), 44100);
    EXPECT_EQ(c->samples(), 35280);  // 0.8 s at 44.1 kHz
}

TEST(SoundDefinition, NoiseIsRepeatableBySeedAndStaysInRange) {
    const char* def =
        R"({"layers": [{"type": "noise", "duration": 0.2, "seed": %d, "lowpass": %d}]})";
    char a[256], b[256], other[256];
    std::snprintf(a, sizeof a, def, 7, 0);
    std::snprintf(b, sizeof b, def, 7, 0);
    std::snprintf(other, sizeof other, def, 8, 0);
    auto x = render(a), y = render(b), z = render(other);
    ASSERT_TRUE(x && y && z);
    // Compared byte for byte: the same seed must give identical samples, not just similar ones.
    EXPECT_EQ(0, std::memcmp(x->data(), y->data(), sizeof(float) * size_t(x->samples())));
    EXPECT_NE(0, std::memcmp(x->data(), z->data(), sizeof(float) * size_t(x->samples())));
    double energy = 0;
    for (int i = 0; i < x->samples(); ++i) {
        ASSERT_LE(std::abs(x->data()[i]), 1.f);
        energy += x->data()[i] * x->data()[i];
    }
    // Noise spread evenly over -1 to 1 has a mean square of 1/3, so 0.2 leaves room for chance.
    EXPECT_GT(energy / x->samples(), 0.2) << "white noise is loud";
    char dull[256];
    std::snprintf(dull, sizeof dull, def, 7, 200);
    auto low = render(dull);
    double lowEnergy = 0;
    for (int i = 0; i < low->samples(); ++i) lowEnergy += low->data()[i] * low->data()[i];
    // Plain sums can be compared because both clips have the same rate and duration, and so the
    // same number of samples.
    EXPECT_LT(lowEnergy, energy / 4) << "a low-pass takes most of it away";
}

TEST(SoundDefinition, SweepsGlideBetweenTheirEnds) {
    // Count zero crossings in the first and last tenth: 100 Hz rising to 1000 Hz.
    // Mean frequency over the first tenth: 145 Hz rising straight, 112 Hz rising by octaves.
    struct Case {
        const char* curve;
        // A wave crosses zero twice per cycle, so the count is 2 x seconds x mean frequency: 29
        // for the straight rise, about 22.5 for the exponential one. The tolerance of 2 still
        // tells the two curves apart.
        double firstTenth;
    } cases[] = {{"linear", 2 * 0.1 * 145}, {"exponential", 2 * 0.1 * 112.4}};
    for (const auto& [curve, firstTenth] : cases) {
        auto c = render(std::string(R"({"sampleRate": 48000, "layers": [{"type": "sweep",
            "from": 100, "to": 1000, "curve": ")") +
                        curve + R"(", "duration": 1}]})");
        ASSERT_TRUE(c);
        auto crossings = [&](int from, int to) {
            int n = 0;
            // Counts changes of sign between neighbours; an exact 0 counts as positive, so
            // touching zero on the way through is not counted twice.
            for (int i = from + 1; i < to; ++i) n += (c->data()[i - 1] < 0) != (c->data()[i] < 0);
            return n;
        };
        EXPECT_NEAR(crossings(0, 4800), firstTenth, 2) << curve;
        // The last tenth averages 955 Hz on the straight curve and about 893 Hz on the exponential
        // one, so both pass a floor of 800 Hz, or 160 crossings.
        EXPECT_GT(crossings(43200, 48000), 2 * 0.1 * 800) << curve;
    }
}

TEST(SoundDefinition, LoudSumsAreClipped) {
    // The gain beside the layers scales their sum: 4 x 1 is cut to 1.
    auto c = render(
        R"({"gain": 4, "layers": [{"type": "tone", "wave": "square", "frequency": 10, "duration": 0.01}]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->data()[0], 1.f);
}

struct BadDefinition {
    const char* json;
    // The whole message, not a part of it: the test compares for equality, so a change of wording
    // in the renderer must be made here too.
    const char* error;
};

class BadDefinitions : public ::testing::TestWithParam<BadDefinition> {};

TEST_P(BadDefinitions, GiveOneClearError) {
    std::string error;
    // Handing over &error tells the helper that a null clip is expected.
    auto clip = render(GetParam().json, &error);
    EXPECT_FALSE(clip);
    EXPECT_EQ(error, GetParam().error);
}

// Layers are numbered from 1 in the messages. The two limits on time are separate: a 50 s layer
// repeated three times every 20 s ends at 2 x 20 + 50 = 90 s, past the 60 s allowed. A 30 s layer
// repeated 1000 times every 0.03 s ends at 59.97 s, which is allowed, but adds up to 30000 s of
// sound to render. A key that the layer's type has no use for, such as "wave" on noise, is still a
// known key; the complaint there is about "volume".
INSTANTIATE_TEST_SUITE_P(
    Errors, BadDefinitions,
    ::testing::Values(
        BadDefinition{"[1, 2]", "must hold one object"},
        BadDefinition{R"({"layers": []})", "\"layers\" must be a list of at least one layer"},
        BadDefinition{R"({"layer": []})",
                      "unknown key \"layer\" (known: sampleRate, length, gain, layers)"},
        BadDefinition{R"({"sampleRate": 100, "layers": [{"type": "noise", "duration": 1}]})",
                      "\"sampleRate\" must be between 8000 and 96000, not 100"},
        BadDefinition{R"({"sampleRate": 44100.5, "layers": [{"type": "noise", "duration": 1}]})",
                      "\"sampleRate\" must be a whole number"},
        BadDefinition{R"({"layers": [{"duration": 1}]})",
                      "layer 1: \"type\" is missing (tone, sweep or noise)"},
        BadDefinition{
            R"({"layers": [{"type": "noise", "duration": 1}, {"type": "bell", "duration": 1}]})",
            "layer 2: \"type\" must be one of tone, sweep, noise"},
        BadDefinition{R"({"layers": [{"type": "tone", "duration": 1}]})",
                      "layer 1: \"frequency\" is missing"},
        BadDefinition{R"({"layers": [{"type": "sweep", "from": 100, "duration": 1}]})",
                      "layer 1: \"to\" is missing"},
        BadDefinition{R"({"layers": [{"type": "tone", "frequency": "high", "duration": 1}]})",
                      "layer 1: \"frequency\" must be a number"},
        BadDefinition{R"({"layers": [{"type": "noise", "duration": -1}]})",
                      "layer 1: \"duration\" must be between 0 and 60, not -1"},
        BadDefinition{
            R"({"layers": [{"type": "noise", "duration": 1, "wave": "sine", "volume": 1}]})",
            "layer 1: unknown key \"volume\" (known: type, wave, start, duration, gain, "
            "frequency, from, to, curve, lowpass, seed, envelope, repeat)"},
        BadDefinition{
            R"({"layers": [{"type": "noise", "duration": 1, "envelope": {"sustain": 2}}]})",
            "layer 1: \"sustain\" must be between 0 and 1, not 2"},
        BadDefinition{
            R"({"layers": [{"type": "noise", "duration": 1, "repeat": {"count": 0, "every": 1}}]})",
            "layer 1: \"count\" must be between 1 and 1000"},
        BadDefinition{R"({"layers": [{"type": "noise", "duration": 1, "repeat": {"count": 2}}]})",
                      "layer 1: \"every\" is missing"},
        BadDefinition{
            R"({"layers": [{"type": "noise", "duration": 50, "repeat": {"count": 3, "every": 20}}]})",
            "the layers run 90 s; at most 60 s"},
        BadDefinition{
            R"({"layers": [{"type": "noise", "duration": 30, "repeat": {"count": 1000, "every": 0.03}}]})",
            "the layers add up to 30000 s of sound; at most 600 s"},
        BadDefinition{R"({"layers": [{"type": "noise", "duration": 0}]})",
                      "the clip is silent: every layer lasts 0 s"},
        BadDefinition{R"({"layers": [{"type": "noise", "duration": 1, "seed": -3}]})",
                      "layer 1: \"seed\" must be between 0 and 4294967295"}));

TEST(SoundDefinition, BrokenJsonNamesWhereItBroke) {
    std::string error;
    EXPECT_FALSE(RenderSoundDefinition("t", R"({"layers": [)", error));
    // rfind with position 0 asks whether the text starts with the prefix. The parser's own words
    // after it are left open, except that they must name the line.
    EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

// ---- WAV ----

std::string wav(int rate, int channels, int bits, const std::vector<int>& samples) {
    std::string d;
    auto u32 = [&](uint32_t v) { d.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { d.append(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(samples.size()) * uint32_t(bits / 8);
    d += "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    u32(36 + bytes);
    d += "WAVEfmt ";
    u32(16);
    // Format 1 is plain PCM.
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    // Bytes per second, then bytes per frame: 8-bit stereo at 8000 Hz gives 16000 and 2.
    u32(uint32_t(rate * channels * bits / 8));
    u16(uint16_t(channels * bits / 8));
    u16(uint16_t(bits));
    d += "data";
    u32(bytes);
    for (int s : samples) {
        // WAV keeps 16-bit samples signed but 8-bit ones unsigned, with silence at 128.
        if (bits == 16)
            u16(uint16_t(int16_t(s)));
        else
            d += char(uint8_t(s));
    }
    return d;
}

TEST(Wav, SixteenBitMonoKeepsItsRateAndValues) {
    std::string bytes = wav(22050, 1, 16, {0, 16384, -16384, 32767, -32768});
    std::string error;
    auto c = DecodeWav("step", bytes.data(), bytes.size(), error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->frequency(), 22050);
    EXPECT_EQ(c->channels(), 1);
    EXPECT_EQ(c->samples(), 5);
    // The tolerance accepts a decoder that divides by 32768 as well as one that divides by 32767.
    EXPECT_NEAR(c->data()[1], 0.5f, 1e-4);
    EXPECT_NEAR(c->data()[2], -0.5f, 1e-4);
    EXPECT_NEAR(c->data()[4], -1.f, 1e-4);
}

TEST(Wav, EightBitStereoKeepsBothSides) {
    std::string bytes = wav(8000, 2, 8, {255, 0, 128, 128, 192, 64});
    std::string error;
    auto c = DecodeWav("st", bytes.data(), bytes.size(), error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->channels(), 2);
    // Samples are counted per channel: six values make three stereo frames.
    EXPECT_EQ(c->samples(), 3);
    EXPECT_GT(c->data()[0], 0.95f);
    EXPECT_LT(c->data()[1], -0.95f);
    // Index 4 is the left side of the third frame: (192 - 128) / 128 = 0.5.
    EXPECT_NEAR(c->data()[4], 0.5f, 0.02f);
}

TEST(Wav, GarbageAndTruncatedFilesAreRefused) {
    std::string error;
    EXPECT_FALSE(DecodeWav("x", "hello", 5, error));
    EXPECT_EQ(error.rfind("not a readable WAV file", 0), 0u) << error;
    std::string bytes = wav(8000, 1, 16, {1, 2, 3});
    // Thirty bytes end inside the format chunk, which runs to byte 36, so the sample layout cannot
    // be read in full.
    EXPECT_FALSE(DecodeWav("x", bytes.data(), 30, error));
}

// ---- the library ----

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("pf-sounds-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the library reads it. Folders inside `name` are not created here; the caller makes them
        // first.
        std::ofstream(path / name, std::ios::binary) << text;
    }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

TEST(ClipLibrary, LoadsGoodClipsAndNamesEveryBadFile) {
    TempDir dir;
    dir.write("LibTone.json",
              R"({"layers": [{"type": "tone", "frequency": 440, "duration": 0.1}]})");
    dir.write("LibStep.wav", wav(16000, 1, 16, {0, 100, 200}));
    dir.write("LibBroken.json", R"({"layers": 3})");
    dir.write("LibBad.wav", "not a wav");
    dir.write("notes.txt", "ignored");
    std::string error;
    // False means that at least one file was bad, not that nothing loaded: the good clips beside
    // it are registered and found below.
    EXPECT_FALSE(ClipLibrary::loadFolder(dir.path.string(), error));
    // One line per bad file, in name order; the decoder's own reason follows our prefix.
    const std::string badWav = (dir.path / "LibBad.wav").string() + ": not a readable WAV file: ";
    const std::string broken = (dir.path / "LibBroken.json").string() +
                               ": \"layers\" must be a list of at least one layer";
    ASSERT_EQ(error.rfind(badWav, 0), 0u) << error;
    ASSERT_NE(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(error.substr(error.find('\n') + 1), broken);
    ASSERT_NE(Audio::FindClip("LibTone"), nullptr);
    EXPECT_EQ(Audio::FindClip("LibTone")->samples(), 4410);
    ASSERT_NE(Audio::FindClip("LibStep"), nullptr);
    EXPECT_EQ(Audio::FindClip("LibStep")->frequency(), 16000);
    EXPECT_EQ(Audio::FindClip("LibBroken"), nullptr);
    // A file of another type is passed over: it gives neither a clip nor a line in the error.
    EXPECT_EQ(Audio::FindClip("notes"), nullptr);

    // The same folder again is not read twice; another one with a clash is refused by name.
    std::string again;
    EXPECT_FALSE(ClipLibrary::loadFolder(dir.path.string(), again));
    // The repeated call still reports the folder's failure, with the same text as the first time.
    EXPECT_EQ(again, error);
    TempDir clash;
    clash.write("LibTone.json", R"({"layers": [{"type": "noise", "duration": 0.1}]})");
    EXPECT_FALSE(ClipLibrary::loadFolder(clash.path.string(), error));
    // Equality also shows that the old text in `error` was replaced, not added to.
    EXPECT_EQ(error, (clash.path / "LibTone.json").string() +
                         ": a clip named \"LibTone\" already comes from " +
                         (dir.path / "LibTone.json").string());
    EXPECT_EQ(Audio::FindClip("LibTone")->samples(), 4410);
}

TEST(ClipLibrary, LookupsMakeEachSoundOfTheRunsContentFolderWhenFirstNamed) {
    TempDir root;
    // TempDir::write opens files but makes no folders, so this has to come before the writes
    // below.
    std::filesystem::create_directories(root.path / "sounds");
    root.write("sounds/RootHum.json",
               R"({"layers": [{"type": "tone", "frequency": 50, "duration": 1}]})");
    root.write("sounds/RootBroken.json", "{");
    // Two files claim one name. The lookup gives neither of them: the .wav is reported as the
    // clash with the .json, and the result is null.
    root.write("sounds/RootTwice.json", R"({"layers": [{"type": "noise", "duration": 0.1}]})");
    root.write("sounds/RootTwice.wav", wav(16000, 1, 16, {0, 100, 200}));
    Engine engine;
    std::vector<std::string> lines;
    engine.log().setFile(nullptr);
    // The observer is handed a view, so each line is copied into a string that can be checked
    // later.
    engine.log().addObserver([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    // Lookups search the "sounds" folder under this root, so it must be set before the first
    // FindClip.
    setContentRoot(root.path.string());
    const std::string sounds = (root.path / "sounds").string();
    AudioClip* hum = Audio::FindClip("RootHum");
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ(hum->frequency(), 44100);
    EXPECT_TRUE(lines.empty()) << "the broken file is not made before it is named";

    struct Case {
        const char* name;
        const char* logged;  // the line its first lookup logs, after the folder; "" none
    };
    const Case cases[] = {
        {"RootBroken", "/RootBroken.json: not valid JSON"},
        {"RootTwice", "/RootTwice.wav: a clip named \"RootTwice\" already comes from "},
        {"RootMissing", ""},
        {"../sounds/RootHum", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        EXPECT_EQ(Audio::FindClip(c.name), nullptr);
        // The second lookup must fail as well, but without logging again; the count of one line
        // below covers both calls.
        EXPECT_EQ(Audio::FindClip(c.name), nullptr);
        if (*c.logged) {
            ASSERT_EQ(lines.size(), 1u) << "reported once";
            EXPECT_EQ(lines[0].rfind(sounds + c.logged, 0), 0u) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
    // Moves the root off the temporary folder before that is deleted. The same pointer then shows
    // that the clip was kept, not made again.
    setContentRoot("content");
    EXPECT_EQ(Audio::FindClip("RootHum"), hum) << "clips stay for the whole run";
}

TEST(ClipLibrary, AMissingFolderIsAnError) {
    std::string error;
    EXPECT_FALSE(ClipLibrary::loadFolder("/nonexistent/sounds", error));
    EXPECT_EQ(error, "sound folder \"/nonexistent/sounds\" does not exist");
}

TEST(ClipLibrary, EverySoundOfTheGameLoads) {
    std::string error;
    // One bad file anywhere in the folder makes this false, and `error` names it. PF_SOURCE_DIR
    // has to be a string literal, as it is joined to the path at compile time.
    EXPECT_TRUE(ClipLibrary::loadFolder(PF_SOURCE_DIR "/content/sounds", error)) << error;
    // A folder can load cleanly and still lack a sound, so these names are looked up one by one.
    for (const char* name : {"Footsteps", "Bubbles", "DoorOpen", "DoorLocked", "Click"})
        EXPECT_NE(Audio::FindClip(name), nullptr) << name;
}

}  // namespace
