#include "engine/scene_io/FieldValues.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/core/ClassTable.h"
#include "engine/core/ProcessState.h"
#include "engine/scene_io/SceneLoader.h"

namespace pf {

// Present when the audio module is linked into the program; scene_io does not depend on it,
// so the reference is weak and null in programs without sound (the fuzz target, these tests).
namespace Audio {
AudioClip* FindClip(std::string_view name) __attribute__((weak));
}
namespace ClipLibrary {
std::string problem(std::string_view name) __attribute__((weak));
}

namespace {
std::function<AudioClip*(std::string_view)>& clipResolver() {
    // A function-local static is built on first use, so it is ready even for a caller that runs
    // during static initialisation.
    static std::function<AudioClip*(std::string_view)> resolver;
    return resolver;
}
PF_PROCESS_RESET([] { clipResolver() = nullptr; });
}  // namespace

void SetAudioClipResolver(std::function<AudioClip*(std::string_view)> resolver) {
    // Replaces the earlier resolver. An empty function hands lookups back to the linked audio
    // module, if there is one.
    clipResolver() = std::move(resolver);
}

}  // namespace pf

namespace pf::sceneio {

using json::Node;
using Kind = json::Node::Kind;

AudioClip* FindClip(std::string_view name) {
    // An installed resolver has the last word: when it returns null, the audio module is not
    // asked.
    if (auto& r = clipResolver()) return r(name);
    // The address of a weak function is null when nothing defines it, so it must be tested before
    // the call.
    return &Audio::FindClip ? Audio::FindClip(name) : nullptr;
}

namespace {

// Returns false so that a check can report and leave in one statement. `at` should be the node at
// fault, not the value around it, since its line is what the user is sent to.
bool fail(ValueError& error, const Node& at, std::string what) {
    error.what = std::move(what);
    error.line = at.line;
    return false;
}

std::string got(const Node& v) { return ", got " + json::Describe(v); }

// A number as the file wrote it.
std::string literal(const Node& v) {
    // Integers are printed from the integer member, because a double loses digits above 2^53. A
    // number node without source text falls back to its formatted value.
    if (v.kind == Kind::Int) return std::to_string(v.integer);
    return v.text.empty() ? json::NumberText(v.number) : v.text;
}

// AudioClip is not in this list: a clip is found by name through FindClip and needs no scene
// object.
bool isRefType(FieldType t) {
    return t == FieldType::Object || t == FieldType::Transform || t == FieldType::Component ||
           t == FieldType::Event;
}

bool checkRange(const FieldInfo& f, const Node& v, double x, ValueError& error) {
    // Both ends belong to the range, and a field without one accepts any number. The message
    // quotes the value as written, not the converted x.
    if (f.hasRange && (x < f.min || x > f.max))
        return fail(error, v,
                    literal(v) + " is out of range " + json::NumberText(f.min) + ".." +
                        json::NumberText(f.max));
    return true;
}

bool parseFloat(const Node& v, float& out, ValueError& error) {
    if (!v.isNumber()) return fail(error, v, "expected a number" + got(v));
    if (!std::isfinite(v.number) || std::abs(v.number) > double(std::numeric_limits<float>::max()))
        return fail(error, v, literal(v) + " is out of range for a float");
    out = float(v.number);
    return true;
}

bool parseVector(const Node& v, size_t lo, size_t hi, float* out, ValueError& error) {
    std::string want =
        lo == hi ? "an array of " + std::to_string(lo) + " numbers"
                 : "an array of " + std::to_string(lo) + " or " + std::to_string(hi) + " numbers";
    if (v.kind != Kind::Array || v.items.size() < lo || v.items.size() > hi)
        return fail(error, v, "expected " + want + got(v));
    for (size_t i = 0; i < v.items.size(); ++i)
        if (!parseFloat(v.items[i], out[i], error)) return false;
    return true;
}

bool parseInt(const Node& v, int& out, ValueError& error) {
    if (!v.isNumber()) return fail(error, v, "expected a whole number" + got(v));
    double x = v.number;
    if (v.kind == Kind::Float && x != std::floor(x))
        return fail(error, v, "expected a whole number" + got(v));
    bool fits = v.kind == Kind::Int ? v.integer >= std::numeric_limits<int>::min() &&
                                          v.integer <= std::numeric_limits<int>::max()
                                    : x >= double(std::numeric_limits<int>::min()) &&
                                          x <= double(std::numeric_limits<int>::max());
    if (!fits) return fail(error, v, literal(v) + " is out of range for an integer");
    out = v.kind == Kind::Int ? int(v.integer) : int(x);
    return true;
}

// The object a path names, or an error.
GameObject* resolve(const Node& v, const ValueContext& ctx, ValueError& error) {
    // A caller that passes an empty context gets this error for a reference, not a call through an
    // empty std::function, which would throw.
    if (!ctx.findObject) {
        fail(error, v, "references cannot be set here");
        return nullptr;
    }
    std::string what;
    GameObject* o = ctx.findObject(v.text, what);
    // The lookup may give its own reason in `what`; the general message is used when it leaves
    // that empty.
    if (!o) fail(error, v, what.empty() ? "no object \"" + v.text + "\"" : what);
    return o;
}

// Asks the field's own refMatches instead of comparing class names, so the field decides which
// components fit it. The first live match wins, and a field without refMatches matches nothing.
Component* findComponent(GameObject& o, const FieldInfo& f) {
    for (auto& c : o.components())
        if (c->alive() && f.refMatches && f.refMatches(c.get())) return c.get();
    return nullptr;
}

bool checkBindingShape(const Node& b, ValueError& error) {
    if (b.kind != Kind::Object)
        return fail(error, b, "expected a binding {\"target\", \"component\", \"step\"}" + got(b));
    // Unknown keys are looked for before absent ones, so a misspelt "stpe" is named itself and not
    // reported as a missing "step".
    for (const Node& m : b.items)
        if (m.key != "target" && m.key != "component" && m.key != "step")
            return fail(error, m, "unknown binding key \"" + m.key + "\"");
    for (const char* k : {"target", "component", "step"}) {
        const Node* m = b.find(k);
        if (!m) return fail(error, b, std::string("binding has no \"") + k + "\"");
        if (m->kind != Kind::String || m->text.empty())
            return fail(error, *m, std::string("binding \"") + k + "\": expected a name" + got(*m));
    }
    return true;
}

bool writeBindings(Event* slot, const Node& v, const ValueContext& ctx, ValueError& error) {
    if (v.kind == Kind::Null) {
        // Null means no bindings, the same result as an empty array.
        if (slot) slot->bindings.clear();
        return true;
    }
    if (v.kind != Kind::Array) return fail(error, v, "expected an array of bindings" + got(v));
    // Collected on the side and moved into the event at the end, so an error in a later binding
    // leaves the old list whole.
    std::vector<Event::Binding> bindings;
    for (const Node& b : v.items) {
        if (!checkBindingShape(b, error)) return false;
        // These three can be dereferenced because checkBindingShape has just made sure that each
        // key is there.
        const Node& target = *b.find("target");
        const Node& component = *b.find("component");
        const Node& step = *b.find("step");
        GameObject* o = resolve(target, ctx, error);
        if (!o) return false;
        const ClassInfo* info = Registry::find(component.text);
        if (!info) return fail(error, component, "unknown class \"" + component.text + "\"");
        bool present = false;
        for (auto& c : o->components())
            if (c->alive() && c->className() == component.text) present = true;
        if (!present)
            return fail(error, component, "object \"" + o->path() + "\" has no " + component.text);
        if (!info->step(step.text))
            return fail(error, step, component.text + " has no step \"" + step.text + "\"");
        // Stores the object with the class and step names, not a component pointer; the checks
        // above prove that the names fit at this moment.
        bindings.push_back({o, component.text, step.text});
    }
    if (slot) slot->bindings = std::move(bindings);
    return true;
}

// One row per field type: how a value of the file goes into a slot (a null slot only checks)
// and how a slot reads back as the file writes it.

bool writeBool(void* slot, const FieldInfo&, const Node& v, const ValueContext&,
               ValueError& error) {
    if (v.kind != Kind::Bool) return fail(error, v, "expected true or false" + got(v));
    if (slot) *static_cast<bool*>(slot) = v.boolean;
    return true;
}
Node readBool(void* slot, const FieldInfo&) { return json::MakeBool(*static_cast<bool*>(slot)); }

bool writeInt(void* slot, const FieldInfo& f, const Node& v, const ValueContext&,
              ValueError& error) {
    int x;
    if (!parseInt(v, x, error) || !checkRange(f, v, x, error)) return false;
    if (slot) *static_cast<int*>(slot) = x;
    return true;
}
Node readInt(void* slot, const FieldInfo&) { return json::MakeInt(*static_cast<int*>(slot)); }

bool writeFloat(void* slot, const FieldInfo& f, const Node& v, const ValueContext&,
                ValueError& error) {
    float x;
    if (!parseFloat(v, x, error) || !checkRange(f, v, x, error)) return false;
    if (slot) *static_cast<float*>(slot) = x;
    return true;
}
Node readFloat(void* slot, const FieldInfo&) { return json::MakeFloat(*static_cast<float*>(slot)); }

bool writeText(void* slot, const FieldInfo&, const Node& v, const ValueContext&,
               ValueError& error) {
    if (v.kind != Kind::String) return fail(error, v, "expected a string" + got(v));
    if (slot) *static_cast<std::string*>(slot) = v.text;
    return true;
}
Node readText(void* slot, const FieldInfo&) {
    return json::MakeString(*static_cast<std::string*>(slot));
}

// Vec2, Vec3 and Vec4: exactly N numbers.
template <class V, size_t N>
bool writeVector(void* slot, const FieldInfo&, const Node& v, const ValueContext&,
                 ValueError& error) {
    float x[4] = {0, 0, 0, 0};
    if (!parseVector(v, N, N, x, error)) return false;
    if (!slot) return true;
    V& out = *static_cast<V*>(slot);
    for (size_t i = 0; i < N; ++i) out[typename V::length_type(i)] = x[i];
    return true;
}
template <class V, size_t N>
Node readVector(void* slot, const FieldInfo&) {
    const V& in = *static_cast<V*>(slot);
    Node a = json::MakeArray();
    for (size_t i = 0; i < N; ++i)
        a.items.push_back(json::MakeFloat(in[typename V::length_type(i)]));
    return a;
}

// Three numbers, or four with the opacity.
bool writeColor(void* slot, const FieldInfo&, const Node& v, const ValueContext&,
                ValueError& error) {
    float x[4] = {0, 0, 0, 1};
    if (!parseVector(v, 3, 4, x, error)) return false;
    if (slot) *static_cast<Color*>(slot) = Color{x[0], x[1], x[2], x[3]};
    return true;
}
Node readColor(void* slot, const FieldInfo&) {
    const Color& c = *static_cast<Color*>(slot);
    Node a = json::MakeArray();
    for (float x : {c.r, c.g, c.b, c.a}) a.items.push_back(json::MakeFloat(x));
    return a;
}

bool writeKey(void* slot, const FieldInfo&, const Node& v, const ValueContext&, ValueError& error) {
    if (v.kind != Kind::String) return fail(error, v, "expected a key name" + got(v));
    Key k = KeyFromName(v.text);
    if (k == Key::None && v.text != "None")
        return fail(error, v, "unknown key name \"" + v.text + "\"");
    if (slot) *static_cast<Key*>(slot) = k;
    return true;
}
Node readKey(void* slot, const FieldInfo&) {
    return json::MakeString(std::string(KeyName(*static_cast<Key*>(slot))));
}

// The layers' numbers, 0 to 31.
bool writeLayerMask(void* slot, const FieldInfo&, const Node& v, const ValueContext&,
                    ValueError& error) {
    if (v.kind != Kind::Array) return fail(error, v, "expected an array of layer numbers" + got(v));
    uint32_t bits = 0;
    for (const Node& e : v.items) {
        if (e.kind != Kind::Int) return fail(error, e, "expected a layer number" + got(e));
        if (e.integer < 0 || e.integer > 31)
            return fail(error, e, "layer " + std::to_string(e.integer) + " is out of range 0..31");
        bits |= 1u << e.integer;
    }
    if (slot) static_cast<LayerMask*>(slot)->bits = bits;
    return true;
}
Node readLayerMask(void* slot, const FieldInfo&) {
    Node a = json::MakeArray();
    uint32_t bits = static_cast<LayerMask*>(slot)->bits;
    for (int i = 0; i < 32; ++i)
        if ((bits >> i) & 1u) a.items.push_back(json::MakeInt(i));
    return a;
}

// By the registered names; a number out of their range reads back as the number.
bool writeEnum(void* slot, const FieldInfo& f, const Node& v, const ValueContext&,
               ValueError& error) {
    if (v.kind != Kind::String) return fail(error, v, "expected a name" + got(v));
    for (size_t i = 0; i < f.enumNames.size(); ++i)
        if (f.enumNames[i] == v.text) {
            if (slot) *static_cast<int*>(slot) = int(i);
            return true;
        }
    std::string names;
    for (auto& n : f.enumNames) names += (names.empty() ? "\"" : ", \"") + n + "\"";
    return fail(error, v,
                "unknown value \"" + v.text + "\"; expected one of " +
                    (names.empty() ? "(none registered)" : names));
}
Node readEnum(void* slot, const FieldInfo& f) {
    int i = *static_cast<int*>(slot);
    if (i >= 0 && size_t(i) < f.enumNames.size()) return json::MakeString(f.enumNames[i]);
    return json::MakeInt(i);
}

Node pathOrNull(const GameObject* o) {
    // A pointer to an object that is no longer alive reads as null, so no path is given out that
    // could not be resolved again.
    return o && o->alive() ? json::MakeString(o->path()) : json::MakeNull();
}

// An object path or null: the object it names in `o` (null for null). False when a required
// reference is null or the path names nothing.
bool referenced(const FieldInfo& f, const Node& v, const ValueContext& ctx, GameObject*& o,
                ValueError& error) {
    o = nullptr;
    if (v.kind == Kind::Null) {
        if (!f.optional) return fail(error, v, "required reference is missing");
        return true;
    }
    if (v.kind != Kind::String || v.text.empty())
        return fail(error, v, "expected an object path or null" + got(v));
    o = resolve(v, ctx, error);
    return o != nullptr;
}

bool writeObject(void* slot, const FieldInfo& f, const Node& v, const ValueContext& ctx,
                 ValueError& error) {
    GameObject* o;
    if (!referenced(f, v, ctx, o, error)) return false;
    if (slot) *static_cast<GameObject**>(slot) = o;
    return true;
}
Node readObject(void* slot, const FieldInfo&) {
    return pathOrNull(*static_cast<GameObject**>(slot));
}

bool writeTransform(void* slot, const FieldInfo& f, const Node& v, const ValueContext& ctx,
                    ValueError& error) {
    GameObject* o;
    if (!referenced(f, v, ctx, o, error)) return false;
    if (slot) *static_cast<Transform**>(slot) = o ? &o->transform() : nullptr;
    return true;
}
Node readTransform(void* slot, const FieldInfo&) {
    Transform* t = *static_cast<Transform**>(slot);
    return pathOrNull(t ? &t->gameObject() : nullptr);
}

// The first live component on the named object that the field's type accepts.
bool writeComponent(void* slot, const FieldInfo& f, const Node& v, const ValueContext& ctx,
                    ValueError& error) {
    GameObject* o;
    if (!referenced(f, v, ctx, o, error)) return false;
    Component* c = nullptr;
    if (o) {
        c = findComponent(*o, f);
        if (!c) return fail(error, v, "object \"" + o->path() + "\" has no " + RefTypeName(f));
    }
    if (slot && f.refAssign) f.refAssign(slot, c);
    return true;
}
Node readComponent(void* slot, const FieldInfo& f) {
    Component* c = f.refRead ? f.refRead(slot) : nullptr;
    return c && c->alive() ? pathOrNull(&c->gameObject()) : json::MakeNull();
}

bool writeEvent(void* slot, const FieldInfo&, const Node& v, const ValueContext& ctx,
                ValueError& error) {
    return writeBindings(static_cast<Event*>(slot), v, ctx, error);
}
Node readEvent(void* slot, const FieldInfo&) {
    Node a = json::MakeArray();
    for (const Event::Binding& b : static_cast<Event*>(slot)->bindings) {
        Node o = json::MakeObject();
        json::AddMember(o, "target", pathOrNull(b.target));
        json::AddMember(o, "component", json::MakeString(b.component));
        json::AddMember(o, "step", json::MakeString(b.step));
        a.items.push_back(std::move(o));
    }
    return a;
}

// By clip name; null is no clip.
bool writeAudioClip(void* slot, const FieldInfo&, const Node& v, const ValueContext&,
                    ValueError& error) {
    if (v.kind == Kind::Null) {
        if (slot) *static_cast<AudioClip**>(slot) = nullptr;
        return true;
    }
    if (v.kind != Kind::String) return fail(error, v, "expected a clip name" + got(v));
    AudioClip* clip = FindClip(v.text);
    // A clip whose file is there but bad says why, not only that it is missing.
    if (!clip && &ClipLibrary::problem)
        if (std::string why = ClipLibrary::problem(v.text); !why.empty())
            return fail(error, v, "audio clip \"" + v.text + "\" cannot be used: " + why);
    if (!clip) return fail(error, v, "unknown audio clip \"" + v.text + "\"");
    if (slot) *static_cast<AudioClip**>(slot) = clip;
    return true;
}
Node readAudioClip(void* slot, const FieldInfo&) {
    AudioClip* c = *static_cast<AudioClip**>(slot);
    return c ? json::MakeString(c->name()) : json::MakeNull();
}

struct TypeRow {
    FieldType type;
    bool (*write)(void* slot, const FieldInfo& f, const Node& v, const ValueContext& ctx,
                  ValueError& error);
    Node (*read)(void* slot, const FieldInfo& f);
};

// In the order of FieldType.
constexpr TypeRow kTypes[] = {
    {FieldType::Bool, writeBool, readBool},
    {FieldType::Int, writeInt, readInt},
    {FieldType::Float, writeFloat, readFloat},
    {FieldType::Text, writeText, readText},
    {FieldType::Vector2, writeVector<Vec2, 2>, readVector<Vec2, 2>},
    {FieldType::Vector3, writeVector<Vec3, 3>, readVector<Vec3, 3>},
    {FieldType::Vector4, writeVector<Vec4, 4>, readVector<Vec4, 4>},
    {FieldType::Color, writeColor, readColor},
    {FieldType::Key, writeKey, readKey},
    {FieldType::LayerMask, writeLayerMask, readLayerMask},
    {FieldType::Enum, writeEnum, readEnum},
    {FieldType::Object, writeObject, readObject},
    {FieldType::Transform, writeTransform, readTransform},
    {FieldType::Component, writeComponent, readComponent},
    {FieldType::Event, writeEvent, readEvent},
    {FieldType::AudioClip, writeAudioClip, readAudioClip},
};

constexpr bool rowsInOrder() {
    for (size_t i = 0; i < std::size(kTypes); ++i)
        if (size_t(kTypes[i].type) != i) return false;
    return std::size(kTypes) == size_t(FieldType::AudioClip) + 1;
}
static_assert(rowsInOrder(), "one row per field type, in the order of FieldType");

const TypeRow* rowOf(FieldType t) {
    return size_t(t) < std::size(kTypes) ? &kTypes[size_t(t)] : nullptr;
}

// One value (a list element or a plain field). A null slot only checks.
bool writeOne(void* slot, const FieldInfo& f, const Node& v, const ValueContext& ctx,
              ValueError& error) {
    const TypeRow* row = rowOf(f.type);
    if (!row) return fail(error, v, "field type not supported");
    return row->write(slot, f, v, ctx, error);
}

Node readOne(void* slot, const FieldInfo& f) {
    const TypeRow* row = rowOf(f.type);
    return row ? row->read(slot, f) : json::MakeNull();
}

}  // namespace

bool IsReference(const FieldInfo& f) { return isRefType(f.type); }

// Meant for fields where IsReference holds: non-event fields are checked as object paths. Nothing
// is looked up, so it can run before the objects exist; whether a path leads anywhere is found out
// by WriteValue.
bool CheckReferenceShape(const FieldInfo& f, const Node& v, ValueError& error) {
    auto one = [&](const Node& e) {
        if (f.type == FieldType::Event) {
            if (e.kind == Kind::Null) return true;
            if (e.kind != Kind::Array)
                return fail(error, e, "expected an array of bindings" + got(e));
            for (const Node& b : e.items)
                if (!checkBindingShape(b, error)) return false;
            return true;
        }
        if (e.kind == Kind::Null) {
            if (!f.optional) return fail(error, e, "required reference is missing");
            return true;
        }
        if (e.kind != Kind::String || e.text.empty())
            return fail(error, e, "expected an object path or null" + got(e));
        return true;
    };
    if (!f.list) return one(v);
    if (v.kind != Kind::Array) return fail(error, v, "expected an array" + got(v));
    for (size_t i = 0; i < v.items.size(); ++i)
        if (!one(v.items[i])) {
            // Adds the index to the message but keeps the line that fail recorded, which is the
            // line of the faulty part.
            error.what = "element " + std::to_string(i) + ": " + error.what;
            return false;
        }
    return true;
}

bool WriteValue(void* storage, const FieldInfo& f, const Node& v, const ValueContext& ctx,
                ValueError& error) {
    // The first pass has a null slot and only checks; && lets the second pass store only if that
    // succeeded. References are therefore looked up twice, and findObject must give the same
    // answer both times.
    if (!f.list) return writeOne(nullptr, f, v, ctx, error) && writeOne(storage, f, v, ctx, error);
    if (v.kind != Kind::Array) return fail(error, v, "expected an array" + got(v));
    // All elements are checked before the list is touched. If the third of five is bad, the old
    // list stays and the error starts with "element 2: ".
    for (size_t i = 0; i < v.items.size(); ++i)
        if (!writeOne(nullptr, f, v.items[i], ctx, error)) {
            error.what = "element " + std::to_string(i) + ": " + error.what;
            return false;
        }
    // Resizing comes before any listAt, because it may move the elements and leave earlier
    // addresses dangling. An empty array empties the list.
    f.listResize(storage, v.items.size());
    // The result is not tested, since each element has passed the same checks just above.
    for (size_t i = 0; i < v.items.size(); ++i)
        writeOne(f.listAt(storage, i), f, v.items[i], ctx, error);
    return true;
}

Node ReadValue(void* storage, const FieldInfo& f) {
    if (!f.list) return readOne(storage, f);
    Node a = json::MakeArray();
    size_t n = f.listSize(storage);
    // Slots are fetched one at a time through listAt, as the list's real element type is known
    // only to the field's functions.
    for (size_t i = 0; i < n; ++i) a.items.push_back(readOne(f.listAt(storage, i), f));
    return a;
}

std::string RefTypeName(const FieldInfo& f) {
    for (const ClassInfo* c : Registry::all()) {
        // Compares type_info names as text, because the field holds its target type as such a
        // string. Aliases let one registered class answer for further C++ types.
        if (c->type && f.refTypeName == c->type->name()) return c->name;
        for (const std::type_info* a : c->aliases)
            if (f.refTypeName == a->name()) return c->name;
    }
    // Not registered (an interface of the game): its C++ name without namespaces.
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer is released with std::free, not
    // delete. On failure it is null and the raw name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(f.refTypeName.c_str(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : f.refTypeName;
    size_t colon = name.rfind("::");
    // rfind gives the first of the two colons, hence + 2: "game::ui::IDoor" has its last pair at 8
    // and becomes "IDoor".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace pf::sceneio
