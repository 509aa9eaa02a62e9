#include "engine/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <cstring>

#include "engine/core/CacheFile.h"
#include "engine/core/TwoHashes.h"

namespace pf::navigation {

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
    return CacheSum(tile.data(), tile.size());
}

std::string& folderSetting() {
    static std::string folder;
    return folder;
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
    return CacheFileName(folder(), "navmesh", input.key, ".tile");
}

std::vector<unsigned char> NavMeshCache::load(const BakeInput& input, std::string& why) {
    why.clear();
    if (folder().empty()) return {};
    const std::string path = fileFor(input);
    auto bad = [&](const std::string& what) {
        why = "the cached nav mesh \"" + path + "\" " + what;
        return std::vector<unsigned char>();
    };
    Header h{};
    std::string bytes, what;
    CacheRead read = ReadCacheFile(path, &h, sizeof h, bytes, what);
    if (read == CacheRead::Missing) return {};  // not baked yet: nothing to say
    if (read == CacheRead::Spoiled) return bad(what);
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
    return WriteCacheFile(folder(), fileFor(input), &h, sizeof h, tile.data(), tile.size(),
                          "nav mesh cache", why);
}

}  // namespace pf::navigation
