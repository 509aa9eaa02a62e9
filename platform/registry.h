// Registering a class: every behaviour and engine component gives its scene-file name, its
// stored fields (with defaults taken from a newly made object) and its public steps, in one
// small table beside the class. Scene loading, delayed calls by name, animation events and
// on-screen controls all go through that table, which the engine keeps to itself: a script
// writes it here and never reads it back.
//
//   PF_REGISTER(SmartDoor, [](pf::ClassBuilder<SmartDoor>& c) {
//       c.group("Door").field(PF_MEMBER(SmartDoor::DoorIsLocked));
//       c.field(PF_MEMBER(SmartDoor::openSound)).optional();
//       c.field("locked", &SmartDoor::locked_);  // a key that is not the member's name
//       c.step(PF_MEMBER(SmartDoor::exitStairDoor));
//   });
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace pf {

// The kind of value a field stores, as scene files write it.
enum class FieldType {
    Bool,
    Int,
    Float,
    Text,  // std::string
    Vector2,
    Vector3,
    Vector4,
    Color,
    Key,        // by key name: "E", "LeftShift"
    LayerMask,  // a list of layer numbers
    Enum,       // by the names given with enumNames, stored as int
    Object,     // GameObject*
    Transform,  // Transform* (the referenced object's transform)
    Component,  // pointer to a component type; matched by refMatches
    Event,      // pf::Event, bound to named steps
    AudioClip,  // AudioClip*, by clip name
};

// The bytes of a step's member pointer, so code can name a step by its member and the table
// gives the name scene files use.
using StepKey = std::array<unsigned char, sizeof(void (pf::Component::*)())>;

// Which per-frame steps a class has: the frame calls a script only in the phases it uses.
struct FrameSteps {
    bool update = true, lateUpdate = true, gui = true;  // Update, LateUpdate, OnGUI
};

namespace detail {
// Where one stored value lives in an object, and its kind. Only the registering file knows the
// member's type, so the builder makes this there and hands it to the class table.
struct FieldStorage {
    FieldType type = FieldType::Int;
    bool list = false;                             // std::vector of `type`
    bool isStatic = false;                         // class-wide: address ignores the object
    std::string refTypeName;                       // Component: C++ type name, for messages
    std::function<void*(pf::Component*)> address;  // the field's storage in an object
    // Component references (also list elements): type test, write and read of one slot.
    bool (*refMatches)(pf::Component*) = nullptr;
    void (*refAssign)(void* slot, pf::Component*) = nullptr;
    pf::Component* (*refRead)(void* slot) = nullptr;
    // Lists: element count, resize, element storage.
    size_t (*listSize)(void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;
};

// The class table's side of ClassBuilder: each adds to the table being built, or marks what was
// added last. The table itself stays with the engine.
// A modifier before any field ends the program with a message: it is a slip in the table.
void AddField(ClassInfo& c, std::string_view name, std::string_view group, FieldStorage storage);
void MarkOptional(ClassInfo& c);                                  // the last field added
void MarkSecret(ClassInfo& c);                                    // the last field added
void SetRange(ClassInfo& c, float lo, float hi);                  // the last field added
void SetEnumNames(ClassInfo& c, std::vector<std::string> names);  // the last field added
void AddStep(ClassInfo& c, std::string_view name, std::function<void(pf::Component*)> call,
             const StepKey& key);
void SetBase(ClassInfo& c, std::string_view baseName);        // merged when the table is built
void AddInterface(ClassInfo& c, const std::type_info& type);  // also found by this type
void SetCheck(ClassInfo& c, std::function<std::string(pf::Component*)> check);  // run at load
void MarkSingle(ClassInfo& c);                                                  // one per object
// Records a class under its scene-file name; its table is built on first lookup, so the order
// of static registrations does not matter. Always true (it initialises a static).
bool RegisterClass(std::string_view name, const std::type_info& type, FrameSteps frameSteps,
                   std::function<std::unique_ptr<pf::Component>()> create,
                   std::function<void(ClassInfo&)> describe);

// The key of a step's member, as the class table stores it beside the step's name.
template <class T>
StepKey stepKey(void (T::*fn)()) {
    static_assert(sizeof(fn) == sizeof(StepKey), "a step is a plain member of its class");
    StepKey key;
    std::memcpy(key.data(), &fn, key.size());
    return key;
}
// The table's name for the step, or "" with an error naming the class when it has none.
std::string_view stepName(const std::type_info& type, const StepKey& key);

// A member named once: its key in scene files is its own name, so the two cannot drift apart.
template <class P>
struct NamedMember {
    std::string_view name;  // the member's own name, a literal: lives for the whole run
    P member;               // &Class::member
};
// "Class::member" (as the compiler spells the macro's argument) to "member".
constexpr std::string_view MemberName(std::string_view spelled) {
    size_t colon = spelled.rfind(':');
    return colon == std::string_view::npos ? spelled : spelled.substr(colon + 1);
}

template <class>
inline constexpr bool kUnsupportedField = false;  // false for every type: a deferred error

// The stored type of a plain (non-reference, non-enum) field.
template <class T>
constexpr FieldType PlainFieldType() {
    if constexpr (std::is_same_v<T, bool>)
        return FieldType::Bool;
    else if constexpr (std::is_same_v<T, int>)
        return FieldType::Int;
    else if constexpr (std::is_same_v<T, float>)
        return FieldType::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        return FieldType::Text;
    else if constexpr (std::is_same_v<T, Vec2>)
        return FieldType::Vector2;
    else if constexpr (std::is_same_v<T, Vec3>)
        return FieldType::Vector3;
    else if constexpr (std::is_same_v<T, Vec4>)
        return FieldType::Vector4;
    else if constexpr (std::is_same_v<T, Color>)
        return FieldType::Color;
    else if constexpr (std::is_same_v<T, Key>)
        return FieldType::Key;
    else if constexpr (std::is_same_v<T, LayerMask>)
        return FieldType::LayerMask;
    else if constexpr (std::is_same_v<T, GameObject*>)
        return FieldType::Object;
    else if constexpr (std::is_same_v<T, Transform*>)
        return FieldType::Transform;
    else if constexpr (std::is_same_v<T, Event>)
        return FieldType::Event;
    else if constexpr (std::is_same_v<T, AudioClip*>)
        return FieldType::AudioClip;
    else
        static_assert(kUnsupportedField<T>, "this type cannot be a stored field");
}

// The value kind of one stored value (a list's element): a component reference, an enum
// (stored as int) or a plain type; anything else fails to compile.
template <class T>
void describeValue(FieldStorage& f) {
    if constexpr (std::is_pointer_v<T> &&
                  std::is_base_of_v<pf::Component, std::remove_pointer_t<T>>) {
        using C = std::remove_pointer_t<T>;
        f.type = FieldType::Component;
        f.refTypeName = typeid(C).name();
        f.refMatches = [](pf::Component* c) { return dynamic_cast<C*>(c) != nullptr; };
        f.refAssign = [](void* slot, pf::Component* c) {
            *static_cast<C**>(slot) = dynamic_cast<C*>(c);
        };
        f.refRead = [](void* slot) -> pf::Component* { return *static_cast<C**>(slot); };
    } else if constexpr (std::is_enum_v<T> && !std::is_same_v<T, Key>) {
        static_assert(sizeof(T) == sizeof(int), "enum fields are stored as int");
        f.type = FieldType::Enum;
    } else {
        f.type = PlainFieldType<T>();
    }
}

// A step counts as the class's own when the class or a base below Behaviour declares it: only
// then does naming it through the class give a member of a type other than Behaviour.
template <class T>
constexpr FrameSteps FrameStepsOf() {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        using Plain = void (Behaviour::*)();
        return {!std::is_same_v<decltype(&T::Update), Plain>,
                !std::is_same_v<decltype(&T::LateUpdate), Plain>,
                !std::is_same_v<decltype(&T::OnGUI), Plain>};
    } else {
        return {false, false, false};
    }
}

// std::vector<E> is a list field of E.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Elem = T;
};
}  // namespace detail

template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}  // writes into `info` while it lives

    // Following fields belong to this editing group.
    ClassBuilder& group(std::string_view title) {
        group_ = title;
        return *this;
    }

    // A stored field under `name` (a key that is not the member's own name).
    template <class V>
    ClassBuilder& field(std::string_view name, V T::*member) {
        detail::FieldStorage f;
        f.address = [member](pf::Component* c) -> void* { return &(static_cast<T*>(c)->*member); };
        describeStorage<V>(f);
        detail::AddField(info_, name, group_, std::move(f));
        return *this;
    }
    // A member a base class declares (what every collider or conversation shares), stored as
    // this class's own.
    template <class V, class B,
              std::enable_if_t<!std::is_same_v<B, T> && std::is_base_of_v<B, T>, int> = 0>
    ClassBuilder& field(std::string_view name, V B::*member) {
        return field(name, static_cast<V T::*>(member));
    }
    // The same, keyed by the member's own name: field(PF_MEMBER(Door::speed)).
    template <class P>
    ClassBuilder& field(detail::NamedMember<P> named) {
        return field(named.name, named.member);
    }
    // A field stored below a member (a profile's sub-field); `at` gives its storage.
    template <class V>
    ClassBuilder& fieldAt(std::string_view name, V* (*at)(T&)) {
        detail::FieldStorage f;
        f.address = [at](pf::Component* c) -> void* { return at(*static_cast<T*>(c)); };
        detail::describeValue<V>(f);
        detail::AddField(info_, name, group_, std::move(f));
        return *this;
    }
    // A class-wide value (static member), readable and writable by name like a field; scene
    // files do not store it, as it outlives the scene.
    template <class V>
    ClassBuilder& staticField(std::string_view name, V* variable) {
        detail::FieldStorage f;
        f.isStatic = true;
        f.address = [variable](pf::Component*) -> void* { return variable; };
        describeStorage<V>(f);
        detail::AddField(info_, name, group_, std::move(f));
        return *this;
    }
    template <class P>  // the same, keyed by the value's own name
    ClassBuilder& staticField(detail::NamedMember<P> named) {
        return staticField(named.name, named.member);
    }
    // Modifiers for the field just added.
    ClassBuilder& optional() {  // a reference that may stay empty
        detail::MarkOptional(info_);
        return *this;
    }
    ClassBuilder& secret() {  // a key or the like: never written whole to the log
        detail::MarkSecret(info_);
        return *this;
    }
    ClassBuilder& range(float lo, float hi) {  // a scene value outside lo..hi is a load error
        detail::SetRange(info_, lo, hi);
        return *this;
    }
    ClassBuilder& enumNames(std::vector<std::string> names) {  // in value order
        detail::SetEnumNames(info_, std::move(names));
        return *this;
    }

    // A public parameterless step callable by name.
    ClassBuilder& step(std::string_view name, void (T::*fn)()) {
        detail::AddStep(
            info_, name, [fn](pf::Component* c) { (static_cast<T*>(c)->*fn)(); },
            detail::stepKey(fn));
        return *this;
    }
    // A step a base class declares, callable on this class.
    template <class B, std::enable_if_t<!std::is_same_v<B, T> && std::is_base_of_v<B, T>, int> = 0>
    ClassBuilder& step(std::string_view name, void (B::*fn)()) {
        return step(name, static_cast<void (T::*)()>(fn));
    }
    template <class P>  // the same, named by the member's own name
    ClassBuilder& step(detail::NamedMember<P> named) {
        return step(named.name, named.member);
    }
    // This class extends the table of a registered base class (its fields come first).
    ClassBuilder& base(std::string_view baseName) {
        detail::SetBase(info_, baseName);
        return *this;
    }
    // Scene files and code may also ask for it by this platform interface type.
    template <class I>
    ClassBuilder& implements() {
        detail::AddInterface(info_, typeid(I));
        return *this;
    }
    // Checked by the scene loader after every reference is set (bad content file, unknown step).
    ClassBuilder& check(std::string (*fn)(T&)) {
        detail::SetCheck(info_, [fn](pf::Component* c) { return fn(*static_cast<T*>(c)); });
        return *this;
    }
    // At most one of these on one scene object.
    ClassBuilder& single() {
        detail::MarkSingle(info_);
        return *this;
    }

  private:
    // The value kind of storage of type V; for a std::vector, its element kind and access.
    template <class V>
    static void describeStorage(detail::FieldStorage& f) {
        if constexpr (detail::IsVector<V>::value) {
            using E = typename detail::IsVector<V>::Elem;
            f.list = true;
            detail::describeValue<E>(f);
            f.listSize = [](void* v) { return static_cast<V*>(v)->size(); };
            f.listResize = [](void* v, size_t n) { static_cast<V*>(v)->resize(n); };
            f.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<V*>(v))[i]; };
        } else {
            detail::describeValue<V>(f);
        }
    }

    ClassInfo& info_;
    std::string group_;
};

// A step named by its member, so a misspelt step fails to compile: Invoke(&Door::Close, 2).
// The name still comes from the class table, where scene files find it too.
template <class T>
std::string_view StepName(void (T::*fn)()) {
    return detail::stepName(typeid(T), detail::stepKey(fn));
}
template <class T>
void Behaviour::Invoke(void (T::*step)(), float seconds) {
    Invoke(StepName(step), seconds);
}
template <class T>
void Behaviour::CancelInvoke(void (T::*step)()) {
    CancelInvoke(StepName(step));
}
template <class T>
bool Behaviour::IsInvoking(void (T::*step)()) const {
    return IsInvoking(StepName(step));
}

}  // namespace pf

// A member for field, staticField or step, keyed by its own name: PF_MEMBER(Door::speed).
#define PF_MEMBER(member) \
    ::pf::detail::NamedMember<decltype(&member)> { ::pf::detail::MemberName(#member), &member }
#define PF_CONCAT2(a, b) a##b
#define PF_CONCAT(a, b) PF_CONCAT2(a, b)
// Registers class T under its own name with a describe function taking ClassBuilder<T>&.
#define PF_REGISTER(T, ...) PF_REGISTER_AS(T, #T, __VA_ARGS__)
#define PF_REGISTER_AS(T, NAME, ...)                                                    \
    static const bool PF_CONCAT(pfRegistered_, __LINE__) = ::pf::detail::RegisterClass( \
        NAME, typeid(T), ::pf::detail::FrameStepsOf<T>(),                               \
        [] { return std::unique_ptr<::pf::Component>(new T()); },                       \
        [](::pf::ClassInfo& info) {                                                     \
            ::pf::ClassBuilder<T> builder(info);                                        \
            (__VA_ARGS__)(builder);                                                     \
        })
