#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineComponent.h"
#include "engine/core/RoutineState.h"

namespace pf {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// unload does its work once, so for a scene that was already unloaded this adds nothing.
Scene::~Scene() { unload(); }

GameObject* Scene::createObject(std::string_view name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(newObject());
    GameObject* o = obj.get();
    o->name = name;
    sceneSlot(*o) = this;
    ownerSlot(o->transform()) = o;
    owned_.push_back(std::move(obj));
    order_.push_back(o);
    // Every transform may move in one frame: the lists that hear of moves are sized with the
    // scene, so a frame with more moves than any before it allocates nothing.
    if (moved_.capacity() < owned_.size()) {
        size_t room = std::max<size_t>(64, owned_.size() * 2);
        moved_.reserve(room);
        delivering_.reserve(room);
        under_.reserve(room);
    }
    if (parent) {
        parentSlot(o->transform()) = parent;
        childList(*parent).push_back(&o->transform());
        treeActive(*o) = parent->gameObject().activeInHierarchy();
    }
    return o;
}

Component* Scene::addComponent(GameObject& object, const ClassInfo& info) {
    if (info.singlePerObject)
        for (auto& c : componentList(object))
            if (c->alive() && classSlot(*c) == &info) {
                Debug::LogError("object \"" + object.path() + "\" already has a " + info.name);
                return nullptr;
            }
    std::unique_ptr<Component> made = info.create();
    Component* c = made.get();
    ownerSlot(*c) = &object;
    classSlot(*c) = &info;
    engineSide(*c) = dynamic_cast<EngineComponent*>(c);
    componentList(object).push_back(std::move(made));
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) track(*b);
    if (awake_) {
        if (EngineComponent* e = engineSide(*c)) e->onAttached();
        if (b && object.activeInHierarchy()) {
            awoken(*b) = true;
            b->Awake();
            if (b->alive() && enabledFlag(*b) && object.activeInHierarchy())
                notifyEnabled(*b, true);
        }
    }
    return c;
}

GameObject* Scene::findByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (GameObject* o : order_) {
        if (!o->alive() || parentSlot(o->transform()) || o->name != root) continue;
        if (slash == std::string_view::npos) return o;
        if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// A bare name matches at any depth, unlike in findByPath: "Door" finds an active Door that sits
// below Level. A path with a slash follows findByPath's rules.
GameObject* Scene::findActiveByPath(std::string_view path) const {
    if (path.find('/') == std::string_view::npos) {
        for (GameObject* o : order_)
            if (o->alive() && o->activeInHierarchy() && o->name == path) return o;
        return nullptr;
    }
    GameObject* o = findByPath(path);
    return o && o->activeInHierarchy() ? o : nullptr;
}

void Scene::wake(GameObject& object) {
    for (size_t i = 0; i < componentList(object).size(); ++i)
        if (EngineComponent* e = engineSide(*componentList(object)[i])) e->onAttached();
    if (!object.activeInHierarchy()) return;
    for (size_t i = 0; i < componentList(object).size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(componentList(object)[i].get());
        if (!b || awoken(*b) || !b->alive()) continue;
        awoken(*b) = true;
        b->Awake();
        if (b->alive() && enabledFlag(*b) && object.activeInHierarchy()) notifyEnabled(*b, true);
    }
}

void Scene::awaken() {
    if (awake_) return;
    // Set before the walk, because addComponent wakes new scripts only in a scene that is awake.
    awake_ = true;
    // Objects made by Awake steps wake on creation, so walk a fixed count.
    size_t n = order_.size();
    for (size_t i = 0; i < n && i < order_.size(); ++i)
        if (order_[i]->alive()) wake(*order_[i]);
}

void Scene::notifyEnabled(Behaviour& b, bool on) {
    if (enabledCalled(b) == on) return;
    enabledCalled(b) = on;
    if (on)
        b.OnEnable();
    else
        b.OnDisable();
}

void Scene::setEnabled(Behaviour& b, bool on) {
    if (enabledFlag(b) == on) return;
    enabledFlag(b) = on;
    if (!awake_ || !b.gameObject().activeInHierarchy()) return;
    if (on && !awoken(b)) {
        awoken(b) = true;
        b.Awake();
    }
    notifyEnabled(b, on);
}

void Scene::setActive(GameObject& object, bool on) {
    selfActive(object) = on;
    Transform* parent = parentSlot(object.transform());
    propagateActive(object, parent ? parent->gameObject().activeInHierarchy() : true);
}

void Scene::propagateActive(GameObject& object, bool parentActive) {
    bool now = parentActive && selfActive(object);
    bool was = treeActive(object);
    treeActive(object) = now;
    if (now != was && awake_ && object.alive()) {
        for (size_t i = 0; i < componentList(object).size(); ++i) {
            Component* c = componentList(object)[i].get();
            if (!c->alive()) continue;
            if (EngineComponent* e = engineSide(*c)) e->onActivation(now);
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!b) continue;
            if (now) {
                if (!awoken(*b)) {
                    awoken(*b) = true;
                    b->Awake();
                }
                if (enabledFlag(*b) && treeActive(object)) notifyEnabled(*b, true);
            } else {
                // A deactivated object's routines end, as its steps no longer run.
                stopRoutines(*b);
                notifyEnabled(*b, false);
            }
        }
    }
    for (size_t i = 0; i < childList(object.transform()).size(); ++i)
        propagateActive(childList(object.transform())[i]->gameObject(), now);
}

void Scene::track(Behaviour& b) {
    // Most classes leave out LateUpdate and OnGUI; their scripts stay off those lists.
    const FrameSteps steps = b.classInfo() ? b.classInfo()->frameSteps : FrameSteps{};
    // Every script goes on this list, even one without per-frame steps, since each is owed a
    // Start.
    unstarted_.push_back(&b);
    if (steps.update) updaters_.push_back(&b);
    if (steps.lateUpdate) lateUpdaters_.push_back(&b);
    if (steps.gui) guiUsers_.push_back(&b);
}

// A script steps while its OnEnable has run and its OnDisable has not since: exactly while it
// is alive, awake, enabled and active in the hierarchy. That flag lives in the script itself,
// so a phase touches nothing but the scripts it calls.
void Scene::runStartAndUpdate() {
    // Scripts added during this phase wait for the next frame.
    size_t n = unstarted_.size();
    bool anyStarted = false;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = unstarted_[i];
        if (!started(*b) && enabledCalled(*b)) {
            started(*b) = true;
            anyStarted = true;
            b->Start();
        }
    }
    if (anyStarted)
        unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                        [](Behaviour* b) { return started(*b); }),
                         unstarted_.end());
    // Only started scripts update, so one added by a Start above is not reached.
    n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updaters_[i];
        if (started(*b) && enabledCalled(*b)) b->Update();
    }
}

void Scene::runLateUpdate() {
    size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (started(*b) && enabledCalled(*b)) b->LateUpdate();
    }
}

void Scene::runGUI() {
    size_t n = guiUsers_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = guiUsers_[i];
        if (started(*b) && enabledCalled(*b)) b->OnGUI();
    }
}

void Scene::invoke(Behaviour& b, std::string_view stepName, float seconds) {
    // The name is resolved now, so a wrong one is reported at the request and not when the delay
    // ends.
    const StepInfo* step = b.classInfo() ? b.classInfo()->step(stepName) : nullptr;
    if (!step) {
        Debug::LogError("Invoke: class " + b.className() + " has no step \"" +
                        std::string(stepName) + "\"");
        return;
    }
    // A negative delay counts as 0. The sequence number settles ties in due time and shows which
    // calls were made before a phase began.
    delayed_.push_back({&b, step, time_ + std::max(0.f, seconds), seq_++});
}

// An empty step name cancels all of the script's pending calls.
void Scene::cancelInvoke(Behaviour& b, std::string_view step) {
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [&](const Delayed& d) {
                                      return d.target == &b &&
                                             (step.empty() || d.step->name == step);
                                  }),
                   delayed_.end());
}

bool Scene::isInvoking(const Behaviour& b, std::string_view step) const {
    for (const Delayed& d : delayed_)
        if (d.target == &b && (step.empty() || d.step->name == step)) return true;
    return false;
}

void Scene::runDelayedCalls() {
    // Calls scheduled while this phase runs wait for the next frame, even with no delay.
    uint64_t limit = seq_;
    // A little slack absorbs rounding: ten steps of 0.1 add up to slightly less than 1, yet a call
    // due at 1 should run then.
    constexpr double kEps = 1e-6;
    for (;;) {
        // The list is searched afresh after each call, since a step may cancel or add others. The
        // earliest due time wins, then the lower sequence number: of two calls due at 2.0, number
        // 5 runs before number 8.
        size_t best = delayed_.size();
        for (size_t i = 0; i < delayed_.size(); ++i) {
            const Delayed& d = delayed_[i];
            if (d.seq >= limit || d.due > time_ + kEps) continue;
            if (best == delayed_.size() || d.due < delayed_[best].due ||
                (d.due == delayed_[best].due && d.seq < delayed_[best].seq))
                best = i;
        }
        if (best == delayed_.size()) return;
        // Copied and removed before it runs, because the step may change delayed_, for example by
        // scheduling itself again.
        Delayed d = delayed_[best];
        delayed_.erase(delayed_.begin() + best);
        // Only death cancels the call here; a disabled or inactive script still receives it.
        if (d.target->alive()) d.step->call(d.target);
    }
}

namespace {
void arm(RoutineState& s, const TimeState& t, double sceneTime) {
    if (!s.frame || s.frame.done()) return;
    s.armedFrame = t.frameCount;
    Wait& w = s.frame.promise().wait;
    // A wait of NaN seconds would never be over (every comparison with it is false): it is
    // taken as no wait at all, and said, since it is always a slip in the script.
    if ((w.kind == Wait::Kind::Seconds || w.kind == Wait::Kind::RealSeconds) &&
        std::isnan(w.seconds)) {
        Debug::LogError(
            std::string(w.kind == Wait::Kind::Seconds ? "WaitSeconds" : "WaitRealSeconds") +
            ": not a number of seconds in a routine of \"" + s.owner->gameObject().path() +
            "\"; it resumes in the next frame");
        w.seconds = 0;
    }
    switch (w.kind) {
        case Wait::Kind::Frames:
            s.dueFrame = t.frameCount + std::max(1, w.frames);
            break;
        case Wait::Kind::Seconds:
            s.dueTime = sceneTime + w.seconds;
            break;
        case Wait::Kind::RealSeconds:
            s.dueTime = t.unscaledTime + w.seconds;
            break;
        case Wait::Kind::Until:
            break;
    }
}

bool ready(const RoutineState& s, const TimeState& t, double sceneTime) {
    constexpr double kEps = 1e-6;
    // A wait begun in this frame (by a per-frame step, a delayed call or another routine)
    // lasts at least until the next frame's routine step, even when it is already over.
    if (s.armedFrame == t.frameCount) return false;
    const Wait& w = s.frame.promise().wait;
    switch (w.kind) {
        case Wait::Kind::Frames:
            return t.frameCount >= s.dueFrame;
        case Wait::Kind::Seconds:
            return sceneTime + kEps >= s.dueTime;
        case Wait::Kind::RealSeconds:
            return t.unscaledTime + kEps >= s.dueTime;
        case Wait::Kind::Until:
            // A wait without a condition counts as met.
            return !w.until || w.until();
    }
    return true;
}
}  // namespace

RoutineHandle Scene::startRoutine(Behaviour& owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->frame = routine.release();
    state->owner = &owner;
    state->ownerLife = owner.life();
    if (!state->frame) return RoutineHandle(state);
    // Deactivation is what ends routines, so one started while inactive would never end.
    if (!owner.alive() || !owner.gameObject().activeInHierarchy()) {
        Debug::LogError("StartCoroutine: \"" + owner.gameObject().path() +
                        "\" is inactive; the routine does not run");
        state->release();
        return RoutineHandle(state);
    }
    // Listed before its first run, so that stopRoutines finds it if the routine stops itself or
    // deactivates its owner.
    routines_.push_back(state);
    // Runs at once up to its first wait.
    state->resuming = true;
    state->frame.resume();
    state->resuming = false;
    // The first flag means it was stopped during the resume, the second that it ran to its end.
    if (state->done || state->frame.done()) {
        state->release();
    } else {
        arm(*state, Engine::current().time(), time_);
    }
    return RoutineHandle(state);
}

void Scene::stopRoutines(const Behaviour& owner) {
    // By index: freeing a frame runs the destructors of its locals, which may start routines.
    for (size_t i = 0; i < routines_.size(); ++i) {
        std::shared_ptr<RoutineState> r = routines_[i];
        if (r->owner == &owner && !r->done) r->stop();
    }
}

void Scene::stopAllRoutines() {
    // By index, as above; routines started while these stop are reached and stopped too.
    for (size_t i = 0; i < routines_.size(); ++i) {
        std::shared_ptr<RoutineState> r = routines_[i];
        r->stop();
    }
    routines_.clear();
}

void Scene::runRoutines() {
    const TimeState& t = Engine::current().time();
    size_t n = routines_.size();
    // Routines started during the walk lie past n and are first looked at in the next frame.
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];  // kept while it runs
        if (s->done) continue;
        // The shared life record is read before the owner pointer is followed. A script that is
        // merely disabled keeps its routines.
        if (!s->ownerLife->alive || !s->owner->gameObject().activeInHierarchy()) {
            s->release();
            continue;
        }
        if (!ready(*s, t, time_)) continue;
        s->resuming = true;
        s->frame.resume();
        s->resuming = false;
        if (s->done || s->frame.done())
            s->release();
        else
            arm(*s, t, time_);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::shared_ptr<RoutineState>& r) { return r->done; }),
                    routines_.end());
}

// The object stays alive and keeps stepping until flushDestroys. Asking twice does no harm, as the
// second entry is found dead and skipped.
void Scene::destroyLater(GameObject* object) {
    if (object && object->alive()) pendingDestroy_.push_back(object);
}

void Scene::destroyLater(Component* component) {
    if (component && component->alive()) pendingComponentDestroy_.push_back(component);
}

void Scene::destroyNow(GameObject& object) {
    if (!object.alive()) return;
    for (size_t i = 0; i < childList(object.transform()).size(); ++i)
        destroyNow(childList(object.transform())[i]->gameObject());
    for (auto& c : componentList(object)) {
        if (!c->alive()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            notifyEnabled(*b, false);
            stopRoutines(*b);
            if (awoken(*b)) b->OnDestroy();
        }
        if (EngineComponent* e = engineSide(*c); e && awake_) e->onDetached();
        lifeOf(*c).alive = false;
    }
    lifeOf(object).alive = false;
}

void Scene::deliverMoves() {
    if (moved_.empty()) return;
    delivering_.swap(moved_);  // a move made while hearing of one is heard next frame
    for (Transform* t : delivering_) movedNoted(*t) = false;
    for (Transform* t : delivering_) {
        under_.push_back(t);
        while (!under_.empty()) {
            Transform* at = under_.back();
            under_.pop_back();
            GameObject& o = *ownerSlot(*at);
            if (!o.alive()) continue;
            for (auto& c : componentList(o))
                if (EngineComponent* e = engineSide(*c); e && c->alive()) e->onMoved();
            under_.insert(under_.end(), childList(*at).begin(), childList(*at).end());
        }
    }
    delivering_.clear();
}

void Scene::flushDestroys() {
    if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) return;
    for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
        Component* c = pendingComponentDestroy_[i];
        if (!c->alive()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            notifyEnabled(*b, false);
            stopRoutines(*b);
            if (awoken(*b)) b->OnDestroy();
        }
        if (EngineComponent* e = engineSide(*c); e && awake_) e->onDetached();
        lifeOf(*c).alive = false;
    }
    pendingComponentDestroy_.clear();
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        GameObject* o = pendingDestroy_[i];
        if (!o->alive()) continue;
        destroyNow(*o);
        if (Transform* p = parentSlot(o->transform())) {
            auto& sib = childList(*p);
            sib.erase(std::remove(sib.begin(), sib.end(), &o->transform()), sib.end());
        }
    }
    pendingDestroy_.clear();
    // Dead objects stay allocated (and inert) until the scene goes; only the lists shrink.
    order_.erase(
        std::remove_if(order_.begin(), order_.end(), [](GameObject* o) { return !o->alive(); }),
        order_.end());
    for (auto* list : {&unstarted_, &updaters_, &lateUpdaters_, &guiUsers_})
        list->erase(
            std::remove_if(list->begin(), list->end(), [](Behaviour* b) { return !b->alive(); }),
            list->end());
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const Delayed& d) { return !d.target->alive(); }),
                   delayed_.end());
}

void Scene::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    stopAllRoutines();
    delayed_.clear();
    for (size_t i = order_.size(); i-- > 0;) {
        GameObject* o = order_[i];
        if (!o->alive()) continue;
        for (auto& c : componentList(*o)) {
            if (!c->alive()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                notifyEnabled(*b, false);
                if (awoken(*b)) b->OnDestroy();
            }
        }
    }
    for (size_t i = order_.size(); i-- > 0;) {
        GameObject* o = order_[i];
        for (auto& c : componentList(*o)) {
            if (!c->alive()) continue;
            if (EngineComponent* e = engineSide(*c); e && awake_) e->onDetached();
            lifeOf(*c).alive = false;
        }
        lifeOf(*o).alive = false;
    }
    // OnDisable/OnDestroy steps may have scheduled more; none of it may outlive the objects.
    stopAllRoutines();
    delayed_.clear();
    order_.clear();
    unstarted_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    guiUsers_.clear();
    owned_.clear();
}

}  // namespace pf
