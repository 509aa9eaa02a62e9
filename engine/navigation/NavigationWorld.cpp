#include "engine/navigation/NavigationWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/physics/PhysicsWorld.h"

namespace pf::navigation {

namespace {

constexpr int kMaxAgents = 128;
constexpr int kQueryNodes = 2048;

// Climbs from the collider to the root, so a collider on a child of an agent counts as the agent's
// own.
bool carriedByAgent(const Transform& t) {
    for (const Transform* at = &t; at; at = at->parent())
        if (at->gameObject().GetComponent<NavMeshAgent>()) return true;
    return false;
}

// The scene's settings, with unusable values replaced (and said so).
BuildSettings settingsOf(Scene& scene, LayerMask& layers) {
    BuildSettings s;
    layers = LayerMask::all();
    const NavMeshSettings* n = scene.findFirst<NavMeshSettings>();
    if (!n) return s;
    layers = n->layers;
    // A rejected value leaves `into` at its BuildSettings default, which is what the warning
    // prints: a cellSize of 0 lies below 0.01, so 0.2 is kept.
    auto take = [&](float value, float& into, float lo, float hi, const char* name) {
        if (std::isfinite(value) && value >= lo && value <= hi) {
            into = value;
            return;
        }
        Debug::LogWarning("NavMeshSettings on \"" + n->gameObject().path() + "\": " + name + " " +
                          std::to_string(value) + " is out of range; using " +
                          std::to_string(into));
    };
    take(n->agentRadius, s.agentRadius, 0, 50, "agentRadius");
    take(n->agentHeight, s.agentHeight, 0.1f, 100, "agentHeight");
    take(n->agentClimb, s.agentClimb, 0, 50, "agentClimb");
    take(n->agentSlope, s.agentSlope, 0, 90, "agentSlope");
    take(n->cellSize, s.cellSize, 0.01f, 10, "cellSize");
    take(n->cellHeight, s.cellHeight, 0.01f, 10, "cellHeight");
    return s;
}

}  // namespace

NavigationWorld::NavigationWorld()
    : query_(dtAllocNavMeshQuery(), dtFreeNavMeshQuery), crowd_(nullptr, dtFreeCrowd) {}

NavigationWorld::~NavigationWorld() {
    for (NavMeshAgentImpl* a : agents_) a->unplace();
}

NavigationWorld* NavigationWorld::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<NavigationWorld>() : nullptr;
}

// Agents let go first, as they hold places in the crowd, and the crowd goes before the mesh it
// refers to. Clearing pending_ stops a late query from baking the old scene. The mesh itself stays
// alive in cache_.
void NavigationWorld::sceneUnloading(Scene&) {
    between_ = true;
    pending_ = false;
    for (NavMeshAgentImpl* a : agents_) a->unplace();
    crowd_.reset();
    crowdReady_ = false;
    mesh_.reset();
}

void NavigationWorld::sceneLoaded(Scene& scene) {
    between_ = false;
    gather(scene);
    if (agents_.empty() && !scene.findFirst<NavMeshSettings>()) return;  // baked on request
    ready();
    // Looping over a copy keeps the iteration valid should placing an agent alter agents_.
    std::vector<NavMeshAgentImpl*> waiting(agents_);
    for (NavMeshAgentImpl* a : waiting) a->place(*this);
}

void NavigationWorld::gather(Scene& scene) {
    LayerMask layers;
    settings_ = settingsOf(scene, layers);
    verts_.clear();
    tris_.clear();
    if (auto* physics = physics::PhysicsWorld::current())
        physics->collectTriangles(
            [&](const physics::Body& b) {
                return !b.trigger() && !b.mover() && layers.has(b.layer()) &&
                       !carriedByAgent(b.collider().transform());
            },
            verts_, tris_);
    input_ = DescribeBake(verts_, tris_, settings_);
    sceneName_ = scene.name();
    wantsMesh_ = !agents_.empty() || scene.findFirst<NavMeshSettings>();
    pending_ = true;
}

NavigationWorld& NavigationWorld::ready() const {
    // Baking on first use is a cache filled late, not a change anyone asking could see.
    auto& self = const_cast<NavigationWorld&>(*this);
    if (self.pending_) {
        // Cleared before baking, so a nested call cannot start a second bake and a failed one is
        // not retried on every query.
        self.pending_ = false;
        self.bake();
        self.resetCrowd();
    }
    return self;
}

void NavigationWorld::bake() {
    auto it = cache_.find(sceneName_);
    if (it != cache_.end() && it->second.key == input_.key && it->second.check == input_.check) {
        mesh_ = it->second.mesh;
        return;
    }
    mesh_ = fromDisk();
    if (!mesh_) {
        std::string error;
        ++builds_;
        std::vector<unsigned char> tile = BakeNavMeshData(verts_, tris_, settings_, error);
        if (!tile.empty()) mesh_ = NavMeshFromData(tile, error);
        if (!mesh_ && (wantsMesh_ || !agents_.empty()))
            Debug::LogWarning("nav mesh of scene \"" + sceneName_ + "\": " + error +
                              "; its agents stay where they are");
        std::string why;
        if (mesh_ && !NavMeshCache::store(input_, tile, why) && !why.empty() && !storeWarned_) {
            storeWarned_ = true;
            Debug::LogWarning(why + "; nav meshes are baked at every load");
        }
    }
    cache_[sceneName_] = {input_.key, input_.check, mesh_};
}

NavMeshPtr NavigationWorld::fromDisk() {
    std::string why;
    std::vector<unsigned char> tile = NavMeshCache::load(input_, why);
    NavMeshPtr mesh;
    if (!tile.empty()) {
        mesh = NavMeshFromData(tile, why);
        if (!mesh) why = "the cached nav mesh \"" + NavMeshCache::fileFor(input_) + "\": " + why;
    }
    // Said, not warned: a stale or spoiled file costs one bake and is replaced.
    if (!why.empty()) Debug::Log(why + "; baking it again");
    if (mesh) ++cacheReads_;
    return mesh;
}

// crowdReady_ turns true only as the last step, so a failure on the way leaves crowd() returning
// null.
void NavigationWorld::resetCrowd() {
    crowd_.reset();
    crowdReady_ = false;
    if (!mesh_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) return;
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ ||
        !crowd_->init(kMaxAgents, std::max(settings_.agentRadius, 0.5f) * 2, mesh_.get()))
        return;
    // Medium-quality avoidance, as Detour's own demo sets it.
    dtObstacleAvoidanceParams p;
    std::memcpy(&p, crowd_->getObstacleAvoidanceParams(0), sizeof p);
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &p);
    crowdReady_ = true;
}

bool NavigationWorld::nearest(const Vec3& near, const Vec3& extents, Vec3& onMesh,
                              dtPolyRef* refOut) const {
    if (!ready().mesh_ || !std::isfinite(near.x) || !std::isfinite(near.y) ||
        !std::isfinite(near.z))
        return false;
    dtPolyRef ref = 0;
    float found[3];
    // Detour reports success with a zero ref when the box holds no polygon. A box is not a sphere:
    // with extents of 1, a hit in a corner is about 1.73 away, so a caller that wants a distance
    // must check it.
    if (dtStatusFailed(query_->findNearestPoly(&near.x, &extents.x, &filter_, &ref, found)) || !ref)
        return false;
    onMesh = {found[0], found[1], found[2]};
    if (refOut) *refOut = ref;
    return true;
}

void NavigationWorld::join(NavMeshAgentImpl& agent) {
    agents_.push_back(&agent);
    if (!between_) agent.place(*this);  // else once the loading scene's mesh is there
}

void NavigationWorld::leave(NavMeshAgentImpl& agent) {
    agent.unplace();
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

// Tests crowdReady_ directly instead of calling crowd(), which would bake a scene that nobody has
// asked to navigate. At dt 0 the crowd is not stepped, yet placed agents still get both calls.
void NavigationWorld::afterRoutines() {
    if (!crowdReady_) return;
    float dt = Time::deltaTime();
    for (NavMeshAgentImpl* a : agents_)
        if (a->placed()) a->beforeCrowd();
    if (dt > 0) crowd_->update(dt, nullptr);
    for (NavMeshAgentImpl* a : agents_)
        if (a->placed()) a->afterCrowd(dt);
}

PF_REGISTER(NavMeshSettings, [](ClassBuilder<NavMeshSettings>& c) {
    c.single();
    c.field(PF_MEMBER(NavMeshSettings::agentRadius));
    c.field(PF_MEMBER(NavMeshSettings::agentHeight));
    c.field(PF_MEMBER(NavMeshSettings::agentClimb));
    c.field(PF_MEMBER(NavMeshSettings::agentSlope)).range(0, 90);
    c.field(PF_MEMBER(NavMeshSettings::cellSize));
    c.field(PF_MEMBER(NavMeshSettings::cellHeight));
    c.field(PF_MEMBER(NavMeshSettings::layers));
});

PF_REGISTER_SYSTEM(NavigationWorld, 20);

}  // namespace pf::navigation
