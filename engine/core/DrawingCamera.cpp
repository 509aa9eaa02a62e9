#include "engine/core/DrawingCamera.h"

#include "engine/core/Scene.h"
#include "platform/graphics.h"

namespace pf {

Camera* DrawingCamera(const Scene& scene) {
    Camera* best = nullptr;
    for (GameObject* o : scene.objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (auto& comp : o->components()) {
            auto* c = comp->alive() ? dynamic_cast<Camera*>(comp.get()) : nullptr;
            // Strictly deeper: an equal depth later in the scene does not take over.
            if (c && c->enabled && (!best || c->depth > best->depth)) best = c;
        }
    }
    return best;
}

}  // namespace pf
