// Builds a Detour nav mesh from world triangles with Recast: one tile, or tiles for a large level.
#pragma once

#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace pf::navigation {

struct BuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentClimb = 0.4f;  // highest ledge walked up or down
    float agentSlope = 45;    // steepest walkable ground, degrees
    float cellSize = 0.2f;    // horizontal voxel size: a third to a half of the radius
    float cellHeight = 0.1f;  // vertical voxel size
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::shared_ptr<dtNavMesh>;

// The walkable surface packed as one Detour tile (what a nav mesh is loaded from, and what
// the disk cache keeps); empty with `error` set when nothing walkable comes out or the input
// is unusable.
std::vector<unsigned char> BakeNavMeshTile(const std::vector<float>& verts,
                                           const std::vector<int>& tris,
                                           const BuildSettings& settings, std::string& error);
// A nav mesh over a copy of a packed tile; null with `error` set when Detour refuses it.
NavMeshPtr NavMeshFromTile(const std::vector<unsigned char>& tile, std::string& error);
// The walkable surface as Detour data: one packed tile where the grid and its vertices fit in
// one, else a set of square tiles of `tileCells` cells a side (0: chosen by the grid's size).
// What the disk cache keeps. Empty with `error` set as for BakeNavMeshTile.
std::vector<unsigned char> BakeNavMeshData(const std::vector<float>& verts,
                                           const std::vector<int>& tris,
                                           const BuildSettings& settings, std::string& error,
                                           int tileCells = 0);
// A nav mesh over a copy of what BakeNavMeshData made; null with `error` set when Detour refuses
// it or a set of tiles is malformed.
NavMeshPtr NavMeshFromData(const std::vector<unsigned char>& data, std::string& error);
// Both at once. Null with `error` set when nothing walkable comes out or the input is unusable.
NavMeshPtr BuildNavMesh(const std::vector<float>& verts, const std::vector<int>& tris,
                        const BuildSettings& settings, std::string& error);

}  // namespace pf::navigation
