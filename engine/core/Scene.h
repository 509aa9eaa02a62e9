// One loaded scene: owns its objects, runs their steps, their delayed calls and routines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineAccess.h"
#include "platform/engine.h"

namespace pf {

struct StepInfo;

class Scene : private EngineAccess {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    GameObject* createObject(std::string_view name, Transform* parent = nullptr);
    Component* addComponent(GameObject& object, const ClassInfo& info);
    // Objects in scene order (creation order, parents before children); dead ones skipped
    // by the finders but kept until the scene goes.
    const std::vector<GameObject*>& objects() const { return order_; }
    GameObject* findByPath(std::string_view path) const;  // "A/B/C", active or not
    GameObject* findActiveByPath(std::string_view path) const;
    template <class T>
    T* findFirst() const {
        for (GameObject* o : order_)
            if (o->alive())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Loading builds objects while asleep; awaken() then runs Awake and OnEnable in scene
    // order. Objects added after that wake at once.
    bool awake() const { return awake_; }
    void awaken();

    // Frame phases, in the order the engine calls them.
    void runStartAndUpdate();
    void runDelayedCalls();
    void runRoutines();
    void runLateUpdate();
    void runGUI();
    void flushDestroys();

    // Used by the platform calls.
    void destroyLater(GameObject* object);
    void destroyLater(Component* component);
    void setActive(GameObject& object, bool on);
    void setEnabled(Behaviour& b, bool on);
    void invoke(Behaviour& b, std::string_view step, float seconds);
    void cancelInvoke(Behaviour& b, std::string_view step);  // empty step = all
    bool isInvoking(const Behaviour& b, std::string_view step) const;
    RoutineHandle startRoutine(Behaviour& owner, Routine routine);
    void stopRoutines(const Behaviour& owner);
    float time() const { return static_cast<float>(time_); }
    void advanceTime(float scaledDelta) { time_ += scaledDelta; }

    // Moved transforms, noted by Transform as they move; deliverMoves() tells every component
    // at or under each one (onMoved) and forgets them. The engine delivers at the start of
    // each frame, so what follows a transform hears of the last frame's moves before its
    // earlyUpdate.
    void noteMoved(Transform& t) { moved_.push_back(&t); }
    // A stored field of one of its components was written in code (an animation): heard as a
    // move, so a collider re-reads its size.
    void noteChanged(GameObject& object) { markMoved(object.transform()); }
    void deliverMoves();

    // Free everything now (OnDisable/OnDestroy in reverse order); used when unloading.
    void unload();

  private:
    struct Delayed {
        Behaviour* target;
        const StepInfo* step;
        double due;
        uint64_t seq;
    };
    void destroyNow(GameObject& object);
    void propagateActive(GameObject& object, bool parentActive);
    void notifyEnabled(Behaviour& b, bool on);
    void wake(GameObject& object);
    void track(Behaviour& b);  // into the lists of the steps its class overrides
    void stopAllRoutines();

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> order_;
    // Per frame phase, in scene order: only scripts whose class has that step.
    std::vector<Behaviour*> unstarted_, updaters_, lateUpdaters_, guiUsers_;
    std::vector<Transform*> moved_, delivering_, under_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<Delayed> delayed_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    double time_ = 0;
    uint64_t seq_ = 0;
    bool awake_ = false;
    bool unloaded_ = false;
};

}  // namespace pf
