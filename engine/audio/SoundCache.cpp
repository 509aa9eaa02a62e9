#include "engine/audio/SoundCache.h"

#include <cstring>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/core/CacheFile.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TwoHashes.h"

namespace pf {

namespace {

constexpr char kMagic[8] = {'H', 'S', 'S', 'O', 'U', 'N', 'D', '1'};
// Raise whenever the synthesiser renders the same text differently: old files then no longer
// match any definition's key.
constexpr uint64_t kSynthVersion = 1;

// Laid out without padding, read and written whole.
struct Header {
    char magic[8];
    uint64_t key;
    uint64_t check;
    uint32_t rate;
    uint32_t channels;
    uint64_t samples;  // frames × channels floats after the header
    uint64_t sampleSum;
};
static_assert(sizeof(Header) == 48, "the cache header must have no padding");

struct Key {
    uint64_t key = 0, check = 0;
};

Key keyOf(std::string_view text) {
    TwoHashes h;
    h.word(kSynthVersion);
    h.bytes(text.data(), text.size());
    return {h.finishA(), h.finishB()};
}

uint64_t sumOf(const float* samples, size_t count) {
    return CacheSum(samples, count * sizeof(float));
}

std::string& folderSetting() {
    static std::string folder;
    return folder;
}
PF_PROCESS_RESET([] { folderSetting().clear(); });

std::string fileOf(const Key& k) { return CacheFileName(folderSetting(), "sound", k.key, ".pcm"); }

// The stored clip, or null (`why` says what was wrong with a file that was there).
std::unique_ptr<SoundClip> load(std::string_view name, const Key& k, std::string& why) {
    const std::string path = fileOf(k);
    auto bad = [&](const std::string& what) {
        why = "the cached sound \"" + path + "\" " + what + "; it is rendered again";
        return nullptr;
    };
    Header h{};
    std::string bytes, what;
    CacheRead read = ReadCacheFile(path, &h, sizeof h, bytes, what);
    if (read == CacheRead::Missing) return nullptr;
    if (read == CacheRead::Spoiled) return bad(what);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return bad("is not a cached sound");
    if (h.key != k.key || h.check != k.check) return bad("was rendered from another definition");
    if (h.channels < 1 || h.channels > 2 || h.rate < 1 || h.samples == 0 ||
        h.samples % h.channels != 0 || h.samples * sizeof(float) != bytes.size() - sizeof h)
        return bad("is not the size it says");
    std::vector<float> samples(size_t(h.samples));
    std::memcpy(samples.data(), bytes.data() + sizeof h, samples.size() * sizeof(float));
    if (sumOf(samples.data(), samples.size()) != h.sampleSum) return bad("is damaged");
    return std::make_unique<SoundClip>(std::string(name), int(h.rate), int(h.channels),
                                       std::move(samples));
}

bool store(const SoundClip& clip, const Key& k, std::string& why) {
    const size_t count = size_t(clip.samples()) * size_t(clip.channels());
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = k.key;
    h.check = k.check;
    h.rate = uint32_t(clip.frequency());
    h.channels = uint32_t(clip.channels());
    h.samples = count;
    h.sampleSum = sumOf(clip.data(), count);
    return WriteCacheFile(folderSetting(), fileOf(k), &h, sizeof h, clip.data(),
                          count * sizeof(float), "sound cache", why);
}

}  // namespace

void SoundCache::setFolder(std::string folder) { folderSetting() = std::move(folder); }
const std::string& SoundCache::folder() { return folderSetting(); }

std::string SoundCache::FileFor(std::string_view text) { return fileOf(keyOf(text)); }

std::unique_ptr<SoundClip> SoundCache::Render(std::string_view name, std::string_view text,
                                              std::string& error, std::string& note) {
    note.clear();
    if (folder().empty()) return RenderSoundDefinition(name, text, error);
    const Key k = keyOf(text);
    if (auto clip = load(name, k, note)) return clip;
    std::unique_ptr<SoundClip> clip = RenderSoundDefinition(name, text, error);
    std::string why;
    if (clip && !store(*clip, k, why)) note += (note.empty() ? "" : "; ") + why;
    return clip;
}

}  // namespace pf
