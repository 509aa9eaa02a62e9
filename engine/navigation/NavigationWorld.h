// The nav mesh of the current scene, built with Recast from its static colliders when the
// scene loads (kept per scene name, so a reload costs nothing), and the DetourCrowd that moves
// every NavMeshAgent in afterRoutines.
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

    bool hasNavMesh() const { return mesh_ != nullptr; }
    int buildCount() const { return builds_; }  // Recast builds so far (cache misses)
    const BuildSettings& settings() const { return settings_; }
    const dtNavMeshQuery* query() const { return mesh_ ? query_.get() : nullptr; }
    dtNavMeshQuery* editableQuery() { return mesh_ ? query_.get() : nullptr; }
    dtCrowd* crowd() { return crowdReady_ ? crowd_.get() : nullptr; }
    const dtQueryFilter& filter() const { return filter_; }

    // Nearest point on the mesh within `extents` (half sizes of the search box).
    bool nearest(const Vec3& near, const Vec3& extents, Vec3& onMesh,
                 dtPolyRef* ref = nullptr) const;

    void join(NavMeshAgentImpl& agent);
    void leave(NavMeshAgentImpl& agent);

  private:
    struct Cached {
        uint64_t hash = 0;
        NavMeshPtr mesh;
    };
    void build(Scene& scene);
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
};

}  // namespace pf::navigation
