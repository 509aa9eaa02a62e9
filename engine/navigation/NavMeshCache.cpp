#include "engine/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/TwoHashes.h"

namespace pf::navigation {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'H', 'S', 'N', 'A', 'V', 'T', 'I', 'L'};
constexpr uint32_t kFormat = 1;

// Laid out without padding, read and written whole. The folder is this machine's own, so
// the byte order is the machine's (a file from another one fails the magic or the sums).
struct Header {
    char magic[8];
    uint32_t format;
    uint32_t detourVersion;
    uint64_t key;
    uint64_t check;
    uint32_t vertCount;
    uint32_t triCount;
    BuildSettings settings;  // six floats
    uint32_t reserved;
    uint64_t tileSize;
    uint64_t tileSum;
};
static_assert(sizeof(BuildSettings) == 24 && sizeof(Header) == 88,
              "the cache header must have no padding");

uint64_t sumOf(const std::vector<unsigned char>& tile) {
    TwoHashes h;
    h.bytes(tile.data(), tile.size());
    return h.finishA() ^ h.finishB();
}

std::string& folderSetting() {
    static std::string folder;
    return folder;
}

std::string hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

BakeInput DescribeBake(const std::vector<float>& verts, const std::vector<int>& tris,
                       const BuildSettings& settings) {
    TwoHashes h;
    h.bytes(verts.data(), verts.size() * sizeof(float));
    h.bytes(tris.data(), tris.size() * sizeof(int));
    h.bytes(&settings, sizeof settings);
    BakeInput in;
    in.key = h.finishA();
    in.check = h.finishB();
    in.vertCount = uint32_t(verts.size() / 3);
    in.triCount = uint32_t(tris.size() / 3);
    in.settings = settings;
    return in;
}

void NavMeshCache::setFolder(std::string folder) { folderSetting() = std::move(folder); }
const std::string& NavMeshCache::folder() { return folderSetting(); }

std::string NavMeshCache::fileFor(const BakeInput& input) {
    return (fs::path(folder()) / ("navmesh-" + hex(input.key) + ".tile")).string();
}

std::vector<unsigned char> NavMeshCache::load(const BakeInput& input, std::string& why) {
    why.clear();
    if (folder().empty()) return {};
    const std::string path = fileFor(input);
    std::string bytes, reason;
    FileRead read = ReadRegularFile(path, bytes, reason);
    if (read == FileRead::Missing) return {};  // not baked yet: nothing to say
    auto bad = [&](const std::string& what) {
        why = "the cached nav mesh \"" + path + "\" " + what;
        return std::vector<unsigned char>();
    };
    if (read != FileRead::Read) return bad("cannot be read (" + reason + ")");
    Header h{};
    if (bytes.size() < sizeof h) return bad("is cut short");
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat ||
        h.detourVersion != DT_NAVMESH_VERSION)
        return bad("is not a nav mesh of this version");
    if (h.key != input.key || h.check != input.check || h.vertCount != input.vertCount ||
        h.triCount != input.triCount ||
        std::memcmp(&h.settings, &input.settings, sizeof h.settings) != 0)
        return bad("was baked from other geometry");
    if (h.tileSize == 0 || h.tileSize != bytes.size() - sizeof h)
        return bad("is not the size it says");
    std::vector<unsigned char> tile(bytes.begin() + long(sizeof h), bytes.end());
    if (sumOf(tile) != h.tileSum) return bad("is damaged");
    return tile;
}

bool NavMeshCache::store(const BakeInput& input, const std::vector<unsigned char>& tile,
                         std::string& why) {
    why.clear();
    if (folder().empty() || tile.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder(), ec);
    if (!fs::is_directory(folder(), ec)) {
        why = "the nav mesh cache folder \"" + folder() + "\" cannot be made";
        return false;
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.detourVersion = DT_NAVMESH_VERSION;
    h.key = input.key;
    h.check = input.check;
    h.vertCount = input.vertCount;
    h.triCount = input.triCount;
    h.settings = input.settings;
    h.tileSize = tile.size();
    h.tileSum = sumOf(tile);
    // A name of its own per writer, so runs baking the same scene at once never mix.
    static std::atomic<unsigned> serial{0};
    const std::string path = fileFor(input);
    const std::string temp =
        path + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f && std::fwrite(&h, sizeof h, 1, f) == 1 &&
              std::fwrite(tile.data(), 1, tile.size(), f) == tile.size();
    ok = f && std::fclose(f) == 0 && ok;
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        why = "the nav mesh cache \"" + path + "\" cannot be written";
    }
    return ok;
}

}  // namespace pf::navigation
