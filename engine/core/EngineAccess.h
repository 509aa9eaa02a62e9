// What scene objects keep for the engine (their owner, class, life, a script's lifecycle flags,
// the tree's links), reached only through this base of the scene: the platform classes name it
// as their one engine-side friend, so a script sees none of it.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"

namespace pf {

class EngineAccess {
  protected:
    static GameObject* newObject() { return new GameObject(); }
    static Scene*& sceneSlot(GameObject& o) { return o.scene_; }
    static bool& selfActive(GameObject& o) { return o.activeSelf_; }
    static bool& treeActive(GameObject& o) { return o.activeInHierarchy_; }
    static std::vector<std::unique_ptr<Component>>& componentList(GameObject& o) {
        return o.components_;
    }
    static Life& lifeOf(GameObject& o) { return *o.life_; }

    static GameObject*& ownerSlot(Transform& t) { return t.owner_; }
    static Transform*& parentSlot(Transform& t) { return t.parent_; }
    static std::vector<Transform*>& childList(Transform& t) { return t.children_; }
    static bool& movedNoted(Transform& t) { return t.movedNoted_; }
    static void markMoved(Transform& t) { t.moved(); }

    static GameObject*& ownerSlot(Component& c) { return c.owner_; }
    static const ClassInfo*& classSlot(Component& c) { return c.class_; }
    static EngineComponent*& engineSide(Component& c) { return c.engineSide_; }
    static Life& lifeOf(Component& c) { return *c.life_; }

    // A script steps while enabledCalled: its OnEnable has run and its OnDisable has not since.
    static bool& enabledFlag(Behaviour& b) { return b.enabled_; }
    static bool& started(Behaviour& b) { return b.started_; }
    static bool& awoken(Behaviour& b) { return b.awoken_; }
    static bool& enabledCalled(Behaviour& b) { return b.enabledCalled_; }
};

}  // namespace pf
