#include "app/runner/Lookout.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "platform/physics.h"

namespace app {

using namespace pf;

namespace {

template <class Each>
void forEachBelow(const GameObject& o, const Each& each) {
    if (!o.activeInHierarchy()) return;
    each(o);
    const Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) forEachBelow(t.GetChild(i)->gameObject(), each);
}

template <class T>
void forEachComponent(const GameObject& o, const auto& each) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) each(*t);
}

// Inside the view's pyramid, and no wall on the way. The ray starts a little out from the eye,
// past the player's own capsule.
bool seenFrom(const Camera& eye, const Vec3& point) {
    const Vec3 local = eye.transform().InverseTransformPoint(point);
    if (local.z <= eye.nearClip || local.z >= eye.farClip) return false;
    const float tanHalf = std::tan(glm::radians(eye.fieldOfView) * 0.5f);
    if (std::fabs(local.y) > local.z * tanHalf) return false;
    if (std::fabs(local.x) > local.z * tanHalf * eye.aspect()) return false;
    const Vec3 from = eye.transform().position();
    const Vec3 way = point - from;
    const float distance = glm::length(way);
    constexpr float kOutOfTheCapsule = 0.4f;
    if (distance <= kOutOfTheCapsule) return true;
    const Vec3 along = way / distance;
    return !Physics::Raycast(from + along * kOutOfTheCapsule, along,
                             distance - kOutOfTheCapsule - 0.05f);
}

}  // namespace

bool InView(const GameObject& object) {
    const Camera* eye = Camera::main();
    if (!eye) return false;
    bool seen = false;
    forEachBelow(object, [&](const GameObject& o) {
        forEachComponent<MeshRenderer>(o, [&](const MeshRenderer& shape) {
            seen = seen || (shape.enabled && seenFrom(*eye, shape.transform().position()));
        });
    });
    return seen;
}

void Lookout::watch(GameObject& object, const std::string& name) {
    watches_.push_back({&object, name, false, {}});
}

void Lookout::look(Engine& engine) {
    std::erase_if(watches_, [](const Watch& w) { return !w.object.alive(); });
    for (Watch& w : watches_) {
        const GameObject& object = *w.object.get();
        if (!w.seen && InView(object)) {
            w.seen = true;
            engine.log().write(LogLevel::Info, "watch " + w.name + ": in view");
        }
        std::vector<const AudioSource*> playing;
        forEachBelow(object, [&](const GameObject& o) {
            forEachComponent<AudioSource>(o, [&](const AudioSource& s) {
                if (!s.isPlaying()) return;
                playing.push_back(&s);
                if (std::find(w.playing.begin(), w.playing.end(), &s) == w.playing.end())
                    engine.log().write(LogLevel::Info, "watch " + w.name + ": heard " +
                                                           (s.clip() ? s.clip()->name() : "?"));
            });
        });
        w.playing = std::move(playing);
    }
}

}  // namespace app
