// Baked nav meshes kept on disk between runs, so a scene's walkable surface is baked once per
// shape of its geometry, not at every load. A file is named by the key of what fed its bake
// (the walkable triangles and the agent settings) and holds that key, a second check of the
// input made another way, the input's sizes and settings, and a checksum of the packed tile (or set
// of tiles, for a large level). Everything is checked when read; a file that is missing, stale,
// truncated or spoiled is simply not used (the caller bakes again and stores the new tile over it).
// Files are written whole to a temporary name and renamed, so two runs sharing the folder never see
// half a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshBuild.h"

namespace pf::navigation {

// What a bake is made from, reduced to what a stored tile must match.
struct BakeInput {
    uint64_t key = 0;    // names the file
    uint64_t check = 0;  // a second hash, made differently, so a key collision is not trusted
    uint32_t vertCount = 0, triCount = 0;
    BuildSettings settings;
};
BakeInput DescribeBake(const std::vector<float>& verts, const std::vector<int>& tris,
                       const BuildSettings& settings);

class NavMeshCache {
  public:
    // The process's folder for baked tiles; empty (the default) keeps none on disk.
    static void setFolder(std::string folder);
    static const std::string& folder();

    // The stored tile for this input, or empty when there is none that passes every check
    // (`why` then says what was wrong with a file that was there, for the log).
    static std::vector<unsigned char> load(const BakeInput& input, std::string& why);
    // Stores a freshly baked tile; false with `why` when the folder cannot take it.
    static bool store(const BakeInput& input, const std::vector<unsigned char>& tile,
                      std::string& why);
    static std::string fileFor(const BakeInput& input);  // in folder()
};

}  // namespace pf::navigation
