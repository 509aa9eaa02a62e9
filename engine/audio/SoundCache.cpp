#include "engine/audio/SoundCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/core/Files.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TwoHashes.h"

namespace pf {

namespace fs = std::filesystem;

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
    TwoHashes h;
    h.bytes(samples, count * sizeof(float));
    return h.finishA() ^ h.finishB();
}

std::string& folderSetting() {
    static std::string folder;
    return folder;
}
PF_PROCESS_RESET([] { folderSetting().clear(); });

std::string hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string fileOf(const Key& k) {
    return (fs::path(folderSetting()) / ("sound-" + hex(k.key) + ".pcm")).string();
}

// The stored clip, or null (`why` says what was wrong with a file that was there).
std::unique_ptr<SoundClip> load(std::string_view name, const Key& k, std::string& why) {
    const std::string path = fileOf(k);
    std::string bytes, reason;
    FileRead read = ReadRegularFile(path, bytes, reason);
    if (read == FileRead::Missing) return nullptr;
    auto bad = [&](const std::string& what) {
        why = "the cached sound \"" + path + "\" " + what + "; it is rendered again";
        return nullptr;
    };
    if (read != FileRead::Read) return bad("cannot be read (" + reason + ")");
    Header h{};
    if (bytes.size() < sizeof h) return bad("is cut short");
    std::memcpy(&h, bytes.data(), sizeof h);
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
    std::error_code ec;
    fs::create_directories(folderSetting(), ec);
    if (!fs::is_directory(folderSetting(), ec)) {
        why = "the sound cache folder \"" + folderSetting() + "\" cannot be made";
        return false;
    }
    const size_t count = size_t(clip.samples()) * size_t(clip.channels());
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = k.key;
    h.check = k.check;
    h.rate = uint32_t(clip.frequency());
    h.channels = uint32_t(clip.channels());
    h.samples = count;
    h.sampleSum = sumOf(clip.data(), count);
    // A name of its own per writer, so runs rendering the same sound at once never mix.
    static std::atomic<unsigned> serial{0};
    const std::string path = fileOf(k);
    const std::string temp =
        path + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f && std::fwrite(&h, sizeof h, 1, f) == 1 &&
              std::fwrite(clip.data(), sizeof(float), count, f) == count;
    ok = f && std::fclose(f) == 0 && ok;
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        why = "the sound cache \"" + path + "\" cannot be written";
    }
    return ok;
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
