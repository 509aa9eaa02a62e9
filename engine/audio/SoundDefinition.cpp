// Procedural sounds: layers of tones, sweeps and noise bursts, each shaped by an envelope and
// optionally repeated, summed into one mono clip at the definition's sampling rate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/audio/SoundClip.h"

namespace pf {

namespace {

using nlohmann::json;

constexpr double kTwoPi = 6.283185307179586;
// Long enough for an ambient bed, short enough that a typo cannot eat the memory.
constexpr double kMaxSeconds = 60;
// Caps rendering work rather than clip length: repeats that overlap cost time without making the
// clip longer.
constexpr double kMaxLayerSeconds = 600;

enum class Wave { Sine, Square, Triangle, Saw };
enum class LayerType { Tone, Sweep, Noise };

// Attack, decay and release are seconds, sustain is a level from 0 to 1. The defaults give a
// constant 1, so a layer without an envelope starts and stops at full level.
struct Envelope {
    double attack = 0, decay = 0, sustain = 1, release = 0;
};

// The defaults are what a layer gets for keys left out, because the Reader methods leave their
// output untouched when an optional key is missing.
struct Layer {
    LayerType type = LayerType::Tone;
    Wave wave = Wave::Sine;
    double start = 0, duration = 0, gain = 1;
    // Tones use frequency; sweeps go from one to the other of the next two.
    double frequency = 440, from = 440, to = 440;
    bool exponential = false;
    double lowpass = 0;  // Hz, 0 = none
    uint32_t seed = 1;
    Envelope envelope;
    // Counts every play including the first, so 1 means no repeat; repeatEvery is measured from
    // start to start, so plays overlap when it is shorter than duration.
    int repeatCount = 1;
    double repeatEvery = 0;
};

// Checks JSON values and writes the first problem into the caller's string, prefixed with where.
// Its checks return false on failure, so callers chain them with || and stop at the first error.
struct Reader {
    std::string& error;
    std::string where;

    bool fail(const std::string& what) {
        error = where + what;
        return false;
    }
    // Refuses unknown keys, since a misspelt optional key would otherwise silently fall back to
    // its default.
    bool onlyKeys(const json& obj, std::initializer_list<const char*> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || it.key() == a;
            if (!ok) {
                std::string list;
                for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                return fail("unknown key \"" + it.key() + "\" (known: " + list + ")");
            }
        }
        return true;
    }
    // Both bounds are inclusive, and out is written only after every check has passed.
    bool number(const json& obj, const char* key, double& out, double lo, double hi,
                bool required = false) {
        auto it = obj.find(key);
        if (it == obj.end())
            return required ? fail("\"" + std::string(key) + "\" is missing") : true;
        if (!it->is_number()) return fail("\"" + std::string(key) + "\" must be a number");
        double v = it->get<double>();
        // NaN compares false with both bounds, so it needs the separate finiteness test.
        if (!std::isfinite(v) || v < lo || v > hi)
            return fail("\"" + std::string(key) + "\" must be between " + fmt(lo) + " and " +
                        fmt(hi) + ", not " + fmt(v));
        out = v;
        return true;
    }
    // A value written as 3.0 is a floating-point number to the JSON library and is refused here,
    // even though it is whole.
    bool integer(const json& obj, const char* key, int64_t& out, int64_t lo, int64_t hi) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        const std::string name = "\"" + std::string(key) + "\"";
        if (!it->is_number_integer()) return fail(name + " must be a whole number");
        // The library stores non-negative parsed integers as unsigned. Comparing with hi before
        // the cast keeps a value above the int64_t maximum from wrapping to a negative one. This
        // relies on hi not being negative.
        bool inRange =
            it->is_number_unsigned()
                ? it->get<uint64_t>() <= uint64_t(hi) && int64_t(it->get<uint64_t>()) >= lo
                : it->get<int64_t>() >= lo && it->get<int64_t>() <= hi;
        if (!inRange)
            return fail(name + " must be between " + std::to_string(lo) + " and " +
                        std::to_string(hi));
        out = it->is_number_unsigned() ? int64_t(it->get<uint64_t>()) : it->get<int64_t>();
        return true;
    }
    // Matches a string against the names and stores the paired value. The list for the error grows
    // during the search and is complete only when nothing matched; a value that is not a string
    // ends in the same error.
    template <class E>
    bool choice(const json& obj, const char* key, E& out,
                std::initializer_list<std::pair<const char*, E>> names) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        std::string list;
        for (auto& [n, v] : names) {
            if (it->is_string() && it->get_ref<const std::string&>() == n) {
                out = v;
                return true;
            }
            list += (list.empty() ? "" : ", ") + std::string(n);
        }
        return fail("\"" + std::string(key) + "\" must be one of " + list);
    }
    // Uses %g so that limits read as 0.001 or 96000, without the trailing zeros std::to_string
    // would add.
    static std::string fmt(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
};

// Fills one layer and stops at the first error. Keys that belong to another type are accepted but
// not read: a noise layer may carry "frequency", and its value is not checked.
bool readLayer(Reader& r, const json& j, Layer& l) {
    if (!j.is_object()) return r.fail("must be an object");
    if (!r.onlyKeys(j, {"type", "wave", "start", "duration", "gain", "frequency", "from", "to",
                        "curve", "lowpass", "seed", "envelope", "repeat"}))
        return false;
    // Needs its own test because choice() accepts a missing key and would leave the layer a tone.
    if (!j.contains("type")) return r.fail("\"type\" is missing (tone, sweep or noise)");
    if (!r.choice(
            j, "type", l.type,
            {{"tone", LayerType::Tone}, {"sweep", LayerType::Sweep}, {"noise", LayerType::Noise}}))
        return false;
    if (!r.choice(j, "wave", l.wave,
                  {{"sine", Wave::Sine},
                   {"square", Wave::Square},
                   {"triangle", Wave::Triangle},
                   {"saw", Wave::Saw}}))
        return false;
    if (!r.number(j, "start", l.start, 0, kMaxSeconds) ||
        !r.number(j, "duration", l.duration, 0, kMaxSeconds, true) ||
        !r.number(j, "gain", l.gain, 0, 16) || !r.number(j, "lowpass", l.lowpass, 0, 96000))
        return false;
    bool exponential = false;
    if (!r.choice(j, "curve", exponential, {{"linear", false}, {"exponential", true}}))
        return false;
    l.exponential = exponential;
    if (l.type == LayerType::Tone && !r.number(j, "frequency", l.frequency, 0.01, 96000, true))
        return false;
    // The lower bound above zero matters for exponential sweeps, where renderLayer divides by
    // from.
    if (l.type == LayerType::Sweep && (!r.number(j, "from", l.from, 0.01, 96000, true) ||
                                       !r.number(j, "to", l.to, 0.01, 96000, true)))
        return false;
    int64_t seed = 1;
    // The range is that of uint32_t, so the casts below lose nothing.
    if (!r.integer(j, "seed", seed, 0, 0xffffffffLL)) return false;
    l.seed = uint32_t(seed) ? uint32_t(seed) : 0x9e3779b9u;  // xorshift cannot start at 0
    if (auto e = j.find("envelope"); e != j.end()) {
        if (!e->is_object()) return r.fail("\"envelope\" must be an object");
        if (!r.onlyKeys(*e, {"attack", "decay", "sustain", "release"}) ||
            !r.number(*e, "attack", l.envelope.attack, 0, kMaxSeconds) ||
            !r.number(*e, "decay", l.envelope.decay, 0, kMaxSeconds) ||
            !r.number(*e, "sustain", l.envelope.sustain, 0, 1) ||
            !r.number(*e, "release", l.envelope.release, 0, kMaxSeconds))
            return false;
    }
    if (auto rep = j.find("repeat"); rep != j.end()) {
        if (!rep->is_object()) return r.fail("\"repeat\" must be an object");
        int64_t count = 1;
        // Once "repeat" is present, "every" is required, even with a count of 1.
        if (!r.onlyKeys(*rep, {"count", "every"}) || !r.integer(*rep, "count", count, 1, 1000) ||
            !r.number(*rep, "every", l.repeatEvery, 0.001, kMaxSeconds, true))
            return false;
        l.repeatCount = int(count);
    }
    return true;
}

double envelopeAt(const Envelope& e, double t, double duration) {
    double v;
    if (t < e.attack)
        v = t / e.attack;
    else if (t < e.attack + e.decay)
        v = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    else
        v = e.sustain;
    // Release counts back from the end and scales whatever level the earlier stages gave, so it
    // also fades a layer still in its attack. With duration 1 and release 0.2, t = 0.9 halves the
    // level.
    double left = duration - t;
    if (e.release > 0 && left < e.release) v *= std::max(0.0, left / e.release);
    return v;
}

// Expects phase in cycles, from 0 up to but not including 1, and returns a value from -1 to 1.
// renderLayer keeps the phase in that range.
double waveAt(Wave w, double phase) {
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < 0.5 ? 1 : -1;
        // Both start at 0 and rise, like the sine, so layers begin without a click.
        case Wave::Triangle:
            // Reaches 1 at phase 0.25, crosses 0 at 0.5 and reaches -1 at 0.75.
            return phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4;
        // Climbs towards 1, drops to -1 at phase 0.5 and climbs back towards 0.
        case Wave::Saw:
            return phase < 0.5 ? 2 * phase : 2 * phase - 2;
    }
    return 0;
}

// Adds every play of the layer onto what out already holds. Nothing is clamped here, and frames
// past the end of out are dropped.
void renderLayer(const Layer& l, int rate, std::vector<float>& out) {
    const int64_t n = int64_t(out.size());
    // Coefficient of a one-pole low-pass filter. A cutoff of 1000 Hz at 44100 frames a second
    // gives about 0.133; without a cutoff it is 1, which passes each sample through unchanged.
    const double alpha = l.lowpass > 0 ? 1 - std::exp(-kTwoPi * l.lowpass / rate) : 1;
    for (int k = 0; k < l.repeatCount; ++k) {
        // Computed from k instead of adding up steps, so rounding to whole frames does not build
        // up. With start 0.5 and repeatEvery 0.25, play k = 2 begins at 1 s, frame 44100 at the
        // default rate.
        const int64_t first = int64_t(std::llround((l.start + k * l.repeatEvery) * rate));
        const int64_t count = int64_t(std::llround(l.duration * rate));
        // Noise state, phase and filter restart for each play, so every repeat sounds the same.
        uint32_t noise = l.seed;
        double phase = 0, filtered = 0;
        for (int64_t i = 0; i < count && first + i < n; ++i) {
            double t = double(i) / rate;
            double s;
            if (l.type == LayerType::Noise) {
                // One xorshift step. A non-zero state never becomes zero, and the division maps 1
                // to 4294967295 onto the range from just above -1 to 1.
                noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
                s = double(noise) / 2147483647.5 - 1;
            } else {
                double f = l.frequency;
                if (l.type == LayerType::Sweep) {
                    double u = l.duration > 0 ? t / l.duration : 0;
                    // Halfway from 200 to 800 Hz the exponential curve is at 200 * 4^0.5 = 400 Hz,
                    // equal steps in pitch, while the linear one is at 500 Hz.
                    f = l.exponential ? l.from * std::pow(l.to / l.from, u)
                                      : l.from + (l.to - l.from) * u;
                }
                // The wave is read before the phase advances, so each play begins at phase 0.
                // Summing f / rate keeps the wave continuous while a sweep changes f; computing f
                // * t would give the wrong pitch.
                s = waveAt(l.wave, phase);
                phase += f / rate;
                // Takes off all whole cycles, not just one: 96000 Hz at a rate of 8000 advances 12
                // cycles per frame.
                phase -= std::floor(phase);
            }
            // Filters before gain and envelope are applied, so the filter does not smear the
            // fades.
            filtered += alpha * (s - filtered);
            out[size_t(first + i)] +=
                float(filtered * l.gain * envelopeAt(l.envelope, t, l.duration));
        }
    }
}

}  // namespace

// Parses and checks everything before allocating or rendering samples. On failure it returns null
// with the reason in error; on success error is left as it was.
std::unique_ptr<SoundClip> RenderSoundDefinition(std::string_view name, std::string_view text,
                                                 std::string& error) {
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return nullptr;
    }
    Reader r{error, ""};
    // The comma runs fail() for its message and then returns null, here and in the checks below.
    if (!root.is_object()) return r.fail("must hold one object"), nullptr;
    if (!r.onlyKeys(root, {"sampleRate", "length", "gain", "layers"})) return nullptr;
    // A length of -1 marks a missing key, which no given value can look like because the smallest
    // accepted is 0.001.
    double rate = 44100, length = -1, gain = 1;
    if (!r.number(root, "sampleRate", rate, 8000, 96000) ||
        !r.number(root, "length", length, 0.001, kMaxSeconds) ||
        !r.number(root, "gain", gain, 0, 16))
        return nullptr;
    // Read as a double, so 44100.0 is fine and 44100.5 is refused; the int casts below are then
    // exact.
    if (rate != std::floor(rate)) return r.fail("\"sampleRate\" must be a whole number"), nullptr;
    auto layersIt = root.find("layers");
    if (layersIt == root.end() || !layersIt->is_array() || layersIt->empty())
        return r.fail("\"layers\" must be a list of at least one layer"), nullptr;

    std::vector<Layer> layers(layersIt->size());
    double end = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        r.where = "layer " + std::to_string(i + 1) + ": ";
        if (!readLayer(r, (*layersIt)[i], layers[i])) return nullptr;
        const Layer& l = layers[i];
        // End of the layer's last play: start 0.5, three plays 0.25 apart and duration 0.1 end at
        // 0.5 + 2 * 0.25 + 0.1 = 1.1 s.
        end = std::max(end, l.start + (l.repeatCount - 1) * l.repeatEvery + l.duration);
    }
    // Later errors concern the whole clip and must not carry the last layer's prefix.
    r.where.clear();
    if (length < 0) length = end;
    // Only a length derived from the layers can fail this, since a given one was range-checked
    // above.
    if (length > kMaxSeconds)
        return r.fail("the layers run " + Reader::fmt(length) + " s; at most " +
                      Reader::fmt(kMaxSeconds) + " s"),
               nullptr;
    // At most 60 * 96000 = 5760000 frames, which fits an int. A given length yields at least 8
    // frames, so only a derived one can round to none.
    const int frames = int(std::llround(length * rate));
    if (frames < 1) return r.fail("the clip is silent: every layer lasts 0 s"), nullptr;
    // Loading must stay quick: bound the layer-seconds, however many layers repeat.
    double work = 0;
    // A play is cut at the end of the clip, so it costs no more than length. 1000 plays of 1 s
    // started 0.001 s apart make a clip of about 2 s but 1000 s of work, and are refused.
    for (const Layer& l : layers) work += l.repeatCount * std::min(l.duration, length);
    if (work > kMaxLayerSeconds)
        return r.fail("the layers add up to " + Reader::fmt(work) + " s of sound; at most " +
                      Reader::fmt(kMaxLayerSeconds) + " s"),
               nullptr;

    std::vector<float> samples(size_t(frames), 0.f);
    for (const Layer& l : layers) renderLayer(l, int(rate), samples);
    // Clamped once, after mixing and gain: two layers at 0.9 with gain 0.5 give 0.9, where
    // clamping the sum first would give 0.5.
    for (float& s : samples) s = std::clamp(float(s * gain), -1.f, 1.f);
    return std::make_unique<SoundClip>(std::string(name), int(rate), 1, std::move(samples));
}

}  // namespace pf
