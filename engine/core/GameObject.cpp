#include <algorithm>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/core/RoutineState.h"

namespace pf {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::className() const {
    // Static because the method returns a reference, which must stay valid for a component without
    // class information.
    static const std::string unknown = "?";
    return class_ ? class_->name : unknown;
}

std::string* Component::textField(std::string_view key) {
    const FieldInfo* f = class_ ? class_->field(key) : nullptr;
    if (!f || f->type != FieldType::Text || f->list) return nullptr;
    return static_cast<std::string*>(f->address(this));
}

// Builds the path by walking up the parents and putting each name in front, as in
// "Canvas/Panel/Knob".
std::string GameObject::path() const {
    std::string p = name;
    for (Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

void GameObject::SetActive(bool on) { scene_->setActive(*this, on); }

Component* GameObject::AddComponent(std::string_view className) {
    const ClassInfo* info = Registry::find(className);
    if (!info) {
        Debug::LogError("AddComponent: unknown class \"" + std::string(className) + "\"");
        return nullptr;
    }
    return scene_->addComponent(*this, *info);
}

const ClassInfo* ClassOfType(const std::type_info& type) { return Registry::find(type); }

// A null info means the class was not registered; it is logged with the object's path and yields
// null.
Component* AddComponentOf(GameObject& object, const ClassInfo* info) {
    if (!info) {
        Debug::LogError("AddComponent: class not registered on \"" + object.path() + "\"");
        return nullptr;
    }
    return object.scene().addComponent(object, *info);
}

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    Scene& s = Engine::current().scene();
    GameObject* o = s.createObject(name, parent);
    return o;
}

// Returns the first match in the scene's object order. Objects that are inactive, themselves or
// through a parent, are not found.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* o : Engine::current().scene().objects())
        if (o->alive() && o->activeInHierarchy() && o->tag == tag) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : Engine::current().scene().objects())
        if (o->alive() && o->activeInHierarchy() && o->tag == tag) out.push_back(o);
    return out;
}

GameObject* GameObject::Find(std::string_view path) {
    return Engine::current().scene().findActiveByPath(path);
}

// Null is ignored. The object goes to destroyLater instead of being deleted here; Engine::step
// calls flushDestroys after the frame's phases.
void Destroy(GameObject* object) {
    if (object) object->scene().destroyLater(object);
}

void Destroy(Component* component) {
    if (component) component->gameObject().scene().destroyLater(component);
}

void Behaviour::setEnabled(bool on) { gameObject().scene().setEnabled(*this, on); }

// Needs both the behaviour's own switch and an active object with active parents.
bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::Invoke(std::string_view step, float seconds) {
    gameObject().scene().invoke(*this, step, seconds);
}

// An empty step name stands for all of this behaviour's delayed calls.
void Behaviour::CancelInvoke() { gameObject().scene().cancelInvoke(*this, {}); }

void Behaviour::CancelInvoke(std::string_view step) {
    // Passing an empty name on would cancel everything, so it is ignored here.
    if (!step.empty()) gameObject().scene().cancelInvoke(*this, step);
}

bool Behaviour::IsInvoking(std::string_view step) const {
    return gameObject().scene().isInvoking(*this, step);
}

// Runs a registered step at once, whether or not the behaviour is enabled. Returns false after
// logging when the class information or the step is missing.
bool Behaviour::CallStep(std::string_view name) {
    const StepInfo* s = classInfo() ? classInfo()->step(name) : nullptr;
    if (!s) {
        Debug::LogError("class " + className() + " has no step \"" + std::string(name) + "\"");
        return false;
    }
    s->call(this);
    return true;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return gameObject().scene().startRoutine(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle& handle) { handle.stop(); }

void Behaviour::StopAllCoroutines() { gameObject().scene().stopRoutines(*this); }

// A handle may outlive its behaviour, so the owner's life record is checked as well: a routine
// whose owner is gone does not count as running, even if it never finished.
bool RoutineHandle::running() const {
    return state_ && !state_->done && state_->ownerLife && state_->ownerLife->alive;
}

// An empty handle or a finished routine is left alone, so stopping twice does no harm.
void RoutineHandle::stop() {
    if (state_ && !state_->done) state_->stop();
}

// Calls the bound steps in order, then the listeners added from code. A target that is null or
// destroyed is skipped without a message, while a live target lacking the component or step is
// logged and the remaining bindings still run.
void Event::Invoke() const {
    for (const Binding& b : bindings) {
        if (!b.target || !b.target->alive()) continue;
        bool called = false;
        for (auto& c : b.target->components())
            if (c->alive() && c->className() == b.component) {
                if (const StepInfo* s = c->classInfo()->step(b.step)) {
                    s->call(c.get());
                    called = true;
                }
                // Only the first live component of the named class is tried, even if it lacks the
                // step.
                break;
            }
        if (!called)
            Debug::LogError("event: no step " + b.component + "." + b.step + " on \"" +
                            b.target->path() + "\"");
    }
    listeners_.call();
}

}  // namespace pf
