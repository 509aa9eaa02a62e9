// The engine as game scripts see it: scene objects, transforms, behaviours, named delayed
// calls, routines, time, scene loading, quitting and the log. All on the one game thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/listeners.h"
#include "platform/routine.h"
#include "platform/types.h"

namespace pf {

class GameObject;
class Component;
class Collider;
class Scene;
struct ClassInfo;       // the engine's table of a class (fields, steps); scripts never read it
class EngineComponent;  // engine side: how an engine component joins and leaves its system
class EngineAccess;     // engine side: the scene's one way to what objects keep for it

// Position, rotation and scale relative to the parent; world values derived on demand.
// Axes: +X right, +Y up, +Z forward; positive yaw turns right, positive pitch looks down.
class Transform {
  public:
    // Setting a value tells what follows this transform (colliders, agents) of the move, in the
    // next frame; setting the value it already has moves nothing.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    GameObject& gameObject() const { return *owner_; }  // its object, for its whole life
    Transform* parent() const { return parent_; }       // null at the scene root
    const std::vector<Transform*>& children() const { return children_; }  // in scene order
    int childCount() const { return static_cast<int>(children_.size()); }  // destroyed ones leave
    Transform* GetChild(int i) const { return children_.at(i); }  // bad index: out_of_range
    Transform* Find(std::string_view path) const;  // child by name or "a/b" path, or null
    // Moves under `parent` (null: the scene root), keeping its world place unless told not to;
    // a parent under this transform (a loop) is refused and nothing changes.
    void SetParent(Transform* parent, bool keepWorld = true);

    Vec3 position() const;                // world position
    void setPosition(const Vec3& world);  // through the parents' transforms, scale included
    Quat rotation() const;                // world rotation
    void setRotation(const Quat& world);  // normalised before it is stored
    Vec3 localEulerAngles() const;        // degrees, yaw-pitch-roll order Y, X, Z
    void setLocalEulerAngles(const Vec3& degrees);
    Vec3 eulerAngles() const;  // world, degrees
    void setEulerAngles(const Vec3& degrees);
    glm::mat4 localToWorld() const;  // full matrix including scale
    Vec3 forward() const;            // world +Z
    Vec3 right() const;              // world +X
    Vec3 up() const;                 // world +Y
    void Rotate(const Vec3& axis, float degrees, bool selfSpace = true);  // about own/world axis
    void Rotate(const Vec3& eulerDegrees);  // like Rotate about Z, X, Y own axes
    // Turns +Z toward the target, +Y as near `worldUp` as it can; a target at its own place
    // leaves it as it was.
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = {0, 1, 0});
    Vec3 TransformPoint(const Vec3& local) const;         // local point to world
    Vec3 InverseTransformPoint(const Vec3& world) const;  // world point to local
    Vec3 TransformDirection(const Vec3& local) const;     // rotation only

  private:
    friend class GameObject;
    friend class EngineAccess;
    // Tells the scene, once until it next hands out its moves, that this transform and those
    // under it moved: what follows a transform (a collider) looks only at the ones that did.
    void moved();
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    bool movedNoted_ = false;
    GameObject* owner_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// Rotation helpers in degrees, matching Transform's Euler order.
Quat EulerToQuat(const Vec3& degrees);
Vec3 QuatToEuler(const Quat& q);
Quat Nlerp(const Quat& a, const Quat& b, float t);  // normalised lerp, shortest way, t clamped
Quat Slerp(const Quat& a, const Quat& b, float t);  // spherical lerp, shortest way, t clamped
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);  // `to` if that near
float Clamp(float v, float lo, float hi);  // lo when v < lo, hi when v > hi
float Lerp(float a, float b, float t);     // t clamped to 0..1

// Anything attached to a scene object. Owned by its object; inert once destroyed (alive()
// false), freed when its scene unloads.
class Component {
  public:
    virtual ~Component();
    GameObject& gameObject() const { return *owner_; }  // its object, for its whole life
    Transform& transform() const;                       // its object's transform
    const std::string& className() const;  // the name scene files use; "?" if not registered
    const ClassInfo* classInfo() const { return class_; }  // for the engine; null if unregistered
    bool alive() const { return life_->alive; }            // false once destroyed
    const std::shared_ptr<Life>& life() const { return life_; }  // what Weak references follow
    template <class T>
    T* GetComponent() const;  // on the same object, first live one of type T, or null
    // Its text field stored under `key` (not a list), or null when its class has none.
    std::string* textField(std::string_view key);

  protected:
    Component() = default;

  private:
    friend class EngineAccess;
    GameObject* owner_ = nullptr;
    const ClassInfo* class_ = nullptr;
    EngineComponent* engineSide_ = nullptr;  // set when it is an engine component
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

// A game script. The engine calls the virtual steps; public parameterless steps registered
// in the class table can also be called by name (delay, animation event, on-screen control).
class Behaviour : public Component {
  public:
    virtual void Awake() {}       // once, when created
    virtual void OnEnable() {}    // each time it becomes active and enabled
    virtual void Start() {}       // once, before its first Update
    virtual void Update() {}      // per-frame step
    virtual void LateUpdate() {}  // after-frame step
    virtual void OnGUI() {}       // GUI step, after LateUpdate
    // A collider entered this trigger (or this object entered one).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}  // it left, was deactivated or destroyed
    virtual void OnDisable() {}               // each time it stops being active and enabled
    virtual void OnDestroy() {}               // once, before it is freed

    bool enabled() const { return enabled_; }  // its own switch, whatever its object's state
    void setEnabled(bool on);                  // fires OnEnable / OnDisable as needed
    bool isActiveAndEnabled() const;           // enabled and its object active in the tree

    // Named delayed calls: step "name" of this behaviour after `seconds` of game time (negative
    // as 0). An unknown step is an error, and nothing is scheduled.
    void Invoke(std::string_view step, float seconds);
    void CancelInvoke();                           // all of this behaviour's pending calls
    void CancelInvoke(std::string_view step);      // pending calls of that step; "" cancels none
    bool IsInvoking(std::string_view step) const;  // a call of that step pending ("": any)
    // The same, naming the step by its member (&Door::Close); defined in platform/registry.h.
    template <class T>
    void Invoke(void (T::*step)(), float seconds);
    template <class T>
    void CancelInvoke(void (T::*step)());
    template <class T>
    bool IsInvoking(void (T::*step)()) const;
    bool CallStep(std::string_view step);  // now; false (and a log line) if unknown

    // Routines run once at once, then resume each frame their wait is over, never in the frame
    // the wait began. They end with the owner's object being deactivated or destroyed, so one
    // started while the object is inactive does not run (an error says so). A routine may stop
    // itself (its handle, StopAllCoroutines, deactivating its object): it goes on to its next
    // wait and ends there.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);  // safe on ended or foreign handles
    void StopAllCoroutines();                   // every routine this behaviour started

  private:
    friend class EngineAccess;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    bool enabledCalled_ = false;
};

// A scene object. Owned by its scene; destroyed objects are inert until the scene unloads,
// so plain pointers between objects of one scene never dangle.
class GameObject {
  public:
    std::string name;              // what paths and Find match
    std::string tag = "Untagged";  // one tag, compared whole
    int layer = 0;                 // 0..31

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }                // its own switch
    bool activeInHierarchy() const { return activeInHierarchy_; }  // it and every parent on
    void SetActive(bool on);  // fires OnEnable/OnDisable down the tree
    bool CompareTag(std::string_view t) const { return tag == t; }  // exact, case and all
    bool alive() const { return life_->alive; }                     // false once destroyed
    const std::shared_ptr<Life>& life() const { return life_; }     // what Weak references follow
    Scene& scene() const { return *scene_; }                        // the scene that owns it
    std::string path() const;                                       // "Root/Child/Leaf"

    // Every component in the order added, destroyed ones included (test alive()).
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* GetComponent() const;  // first live component of type T, or null
    template <class T>
    std::vector<T*> GetComponents() const;  // every live one of type T, in order
    template <class T>
    T* GetComponentInChildren() const;                    // self first, then depth first
    Component* AddComponent(std::string_view className);  // by registered name; null if unknown
    template <class T>
    T* AddComponent();  // by C++ type (must be registered)

    // A new empty object in the current scene (under `parent` when given).
    static GameObject* Create(std::string_view name, Transform* parent = nullptr);
    static GameObject* FindWithTag(std::string_view tag);  // first active object with the tag
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);  // active ones
    static GameObject* Find(std::string_view path);  // active object by name or path

  private:
    friend class EngineAccess;
    friend class Transform;
    GameObject() = default;

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

// Destroy at the end of the frame (object and its children; or one component): OnDisable and
// OnDestroy run then, and the memory stays until the scene unloads. Null or dead: no-op.
void Destroy(GameObject* object);
void Destroy(Component* component);

// A list of named steps bound in the scene (on-screen controls, widget change events).
struct Event {
    // One named step to call: a dead target is skipped; a missing component or step is an error.
    struct Binding {
        GameObject* target = nullptr;
        std::string component;  // class name on the target
        std::string step;       // registered public step
    };
    std::vector<Binding> bindings;  // as the scene file lists them
    // Listeners added in code. A listener may add or remove listeners while the event runs: an
    // added one is first called next time, a removed one is not called again.
    int AddListener(std::function<void()> f) { return listeners_.add(std::move(f)); }  // its id
    void RemoveListener(int id) { listeners_.remove(id); }      // unknown ids are ignored
    void RemoveAllListeners() { listeners_.clear(); }           // the bindings stay
    size_t listenerCount() const { return listeners_.size(); }  // bindings not counted
    void Invoke() const;  // every binding, then every listener

  private:
    mutable ListenerList<> listeners_;
};

// Frame time. Scaled values stand still at time scale 0; unscaled ones keep running.
namespace Time {
float deltaTime();           // scaled seconds of this frame
float unscaledDeltaTime();   // real seconds of this frame
float time();                // scaled seconds since start
float timeSinceLevelLoad();  // scaled seconds since the scene loaded
float unscaledTime();        // real seconds since start
float timeScale();           // 1 normal, 0 paused
// 0 or more; negative, NaN or infinite is an error and the scale is kept. Back to 1 when a
// scene loads: a pause belongs to the scene it was made in.
void setTimeScale(float scale);
int frameCount();  // frames since start, survives loads
}  // namespace Time

namespace SceneManager {
// Takes effect at the end of this frame; an unknown scene, or one that fails to load, is a
// fatal error: the run ends with its message.
void LoadScene(std::string_view name);
// Skips what the scene is showing (a cutscene): from the end of this frame it runs on unseen
// and unheard, as if watched, until it loads the next scene or `maxSeconds` have passed.
void SkipAhead(float maxSeconds);
std::string activeSceneName();  // as its file names it
// The story's scenes in the order a player meets them (empty when the run has no story list).
const std::vector<std::string>& storyOrder();
}  // namespace SceneManager

namespace Application {
void Quit();              // ends the run after this frame
bool isMobilePlatform();  // true when touch controls are primary
}  // namespace Application

// One seeded stream of pseudo-random numbers (the runner's --seed), so a run repeats exactly.
namespace Random {
void InitState(uint64_t seed);      // restart the stream from this seed
float value();                      // 0..1
float Range(float min, float max);  // min..max
int Range(int min, int max);        // min..max-1; min when max <= min
}  // namespace Random

namespace Debug {
void Log(std::string_view line);         // one diagnostic line to the log sink
void LogWarning(std::string_view line);  // the same, marked as a warning
void LogError(std::string_view line);    // the same, marked as an error
}  // namespace Debug

// ---- templates ----

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject().GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

// What AddComponent<T> runs on: the class registered for a C++ type (null if none), and adding
// one (an error naming the object, and null, when it is not registered).
const ClassInfo* ClassOfType(const std::type_info& type);
Component* AddComponentOf(GameObject& object, const ClassInfo* info);

template <class T>
T* GameObject::AddComponent() {
    return dynamic_cast<T*>(AddComponentOf(*this, ClassOfType(typeid(T))));
}

}  // namespace pf
