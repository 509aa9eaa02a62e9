// The nav mesh of the current scene, built with Recast from its static colliders as they were
// when the scene loaded (kept per scene name, so a reload costs nothing), and the DetourCrowd
// that moves every NavMeshAgent in afterRoutines. A scene with agents or NavMeshSettings is
// baked as it loads; any other only when something first asks for navigation (a path, a
// sample, an agent added later), so a scene nobody walks by path never pays for a bake. A
// bake is kept on disk too when the process names a cache folder (NavMeshCache), so the next
// run's load reads it instead of baking.
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/navigation/NavMeshBuild.h"
#include "engine/navigation/NavMeshCache.h"
#include "platform/registry.h"

namespace pf::navigation {

class NavMeshAgentImpl;

// Per-scene agent size and walkable limits; put one anywhere in a scene that needs other
// values than these. Colliders on layers outside `layers` (doors that open, props that move)
// are left out of the walkable surface.
class NavMeshSettings : public Component {
  public:
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentClimb = 0.4f;
    float agentSlope = 45;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    LayerMask layers = LayerMask::all();
};

class NavigationWorld final : public System {
  public:
    NavigationWorld();
    ~NavigationWorld() override;

    static NavigationWorld* current();  // of the running engine, or null

    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void afterRoutines() override;

    bool hasNavMesh() const { return ready().mesh_ != nullptr; }
    int buildCount() const { return builds_; }      // Recast builds so far (cache misses)
    int cacheReads() const { return cacheReads_; }  // meshes read from the disk cache
    bool baked() const { return !pending_; }        // false: the scene's bake waits for a request
    const BuildSettings& settings() const { return settings_; }
    const dtNavMeshQuery* query() const { return ready().mesh_ ? query_.get() : nullptr; }
    dtNavMeshQuery* editableQuery() { return ready().mesh_ ? query_.get() : nullptr; }
    dtCrowd* crowd() { return ready().crowdReady_ ? crowd_.get() : nullptr; }
    const dtQueryFilter& filter() const { return filter_; }

    // Nearest point on the mesh within `extents` (half sizes of the search box).
    bool nearest(const Vec3& near, const Vec3& extents, Vec3& onMesh,
                 dtPolyRef* ref = nullptr) const;

    void join(NavMeshAgentImpl& agent);
    void leave(NavMeshAgentImpl& agent);

  private:
    struct Cached {
        uint64_t key = 0, check = 0;
        NavMeshPtr mesh;
    };
    void gather(Scene& scene);  // the walkable triangles and settings, at load
    void bake();                // from what gather() kept (or the caches)
    NavMeshPtr fromDisk();      // the disk cache's tile for what gather() kept, if sound
    // The mesh of the current scene, baked now if it was waiting.
    NavigationWorld& ready() const;
    void resetCrowd();

    std::map<std::string, Cached> cache_;
    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    bool crowdReady_ = false;
    bool between_ = false;  // a scene is loading: agents wait for its mesh
    dtQueryFilter filter_;
    BuildSettings settings_;
    std::vector<NavMeshAgentImpl*> agents_;  // joined, in joining order
    int builds_ = 0;
    bool pending_ = false;  // gathered, not yet baked
    std::string sceneName_;
    bool wantsMesh_ = false;  // agents or settings: a failed bake is worth a warning
    BakeInput input_;
    int cacheReads_ = 0;
    bool storeWarned_ = false;
    std::vector<float> verts_;
    std::vector<int> tris_;
};

}  // namespace pf::navigation
