#include "engine/scene_io/FieldValues.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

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
    static std::function<AudioClip*(std::string_view)> resolver;
    return resolver;
}
PF_PROCESS_RESET([] { clipResolver() = nullptr; });
}  // namespace

void SetAudioClipResolver(std::function<AudioClip*(std::string_view)> resolver) {
    clipResolver() = std::move(resolver);
}

}  // namespace pf

namespace pf::sceneio {

using json::Node;
using Kind = json::Node::Kind;

AudioClip* FindClip(std::string_view name) {
    if (auto& r = clipResolver()) return r(name);
    return &Audio::FindClip ? Audio::FindClip(name) : nullptr;
}

namespace {

bool fail(ValueError& error, const Node& at, std::string what) {
    error.what = std::move(what);
    error.line = at.line;
    return false;
}

std::string got(const Node& v) { return ", got " + json::Describe(v); }

// A number as the file wrote it.
std::string literal(const Node& v) {
    if (v.kind == Kind::Int) return std::to_string(v.integer);
    return v.text.empty() ? json::NumberText(v.number) : v.text;
}

bool isRefType(FieldType t) {
    return t == FieldType::Object || t == FieldType::Transform || t == FieldType::Component ||
           t == FieldType::Event;
}

bool checkRange(const FieldInfo& f, const Node& v, double x, ValueError& error) {
    if (f.hasRange && (x < f.min || x > f.max))
        return fail(error, v,
                    literal(v) + " is out of range " + json::NumberText(f.min) + ".." +
                        json::NumberText(f.max));
    return true;
}

bool readFloat(const Node& v, float& out, ValueError& error) {
    if (!v.isNumber()) return fail(error, v, "expected a number" + got(v));
    if (!std::isfinite(v.number) || std::abs(v.number) > double(std::numeric_limits<float>::max()))
        return fail(error, v, literal(v) + " is out of range for a float");
    out = float(v.number);
    return true;
}

bool readVector(const Node& v, size_t lo, size_t hi, float* out, ValueError& error) {
    std::string want =
        lo == hi ? "an array of " + std::to_string(lo) + " numbers"
                 : "an array of " + std::to_string(lo) + " or " + std::to_string(hi) + " numbers";
    if (v.kind != Kind::Array || v.items.size() < lo || v.items.size() > hi)
        return fail(error, v, "expected " + want + got(v));
    for (size_t i = 0; i < v.items.size(); ++i)
        if (!readFloat(v.items[i], out[i], error)) return false;
    return true;
}

bool readInt(const Node& v, int& out, ValueError& error) {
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
    if (!ctx.findObject) {
        fail(error, v, "references cannot be set here");
        return nullptr;
    }
    std::string what;
    GameObject* o = ctx.findObject(v.text, what);
    if (!o) fail(error, v, what.empty() ? "no object \"" + v.text + "\"" : what);
    return o;
}

Component* findComponent(GameObject& o, const FieldInfo& f) {
    for (auto& c : o.components())
        if (c->alive() && f.refMatches && f.refMatches(c.get())) return c.get();
    return nullptr;
}

bool checkBindingShape(const Node& b, ValueError& error) {
    if (b.kind != Kind::Object)
        return fail(error, b, "expected a binding {\"target\", \"component\", \"step\"}" + got(b));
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
        if (slot) slot->bindings.clear();
        return true;
    }
    if (v.kind != Kind::Array) return fail(error, v, "expected an array of bindings" + got(v));
    std::vector<Event::Binding> bindings;
    for (const Node& b : v.items) {
        if (!checkBindingShape(b, error)) return false;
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
        bindings.push_back({o, component.text, step.text});
    }
    if (slot) slot->bindings = std::move(bindings);
    return true;
}

// One value (a list element or a plain field). A null slot only checks.
bool writeOne(void* slot, const FieldInfo& f, const Node& v, const ValueContext& ctx,
              ValueError& error) {
    switch (f.type) {
        case FieldType::Bool:
            if (v.kind != Kind::Bool) return fail(error, v, "expected true or false" + got(v));
            if (slot) *static_cast<bool*>(slot) = v.boolean;
            return true;
        case FieldType::Int: {
            int x;
            if (!readInt(v, x, error) || !checkRange(f, v, x, error)) return false;
            if (slot) *static_cast<int*>(slot) = x;
            return true;
        }
        case FieldType::Float: {
            float x;
            if (!readFloat(v, x, error) || !checkRange(f, v, x, error)) return false;
            if (slot) *static_cast<float*>(slot) = x;
            return true;
        }
        case FieldType::Text:
            if (v.kind != Kind::String) return fail(error, v, "expected a string" + got(v));
            if (slot) *static_cast<std::string*>(slot) = v.text;
            return true;
        case FieldType::Vector2:
        case FieldType::Vector3:
        case FieldType::Vector4: {
            size_t n = f.type == FieldType::Vector2 ? 2 : f.type == FieldType::Vector3 ? 3 : 4;
            float x[4] = {0, 0, 0, 0};
            if (!readVector(v, n, n, x, error)) return false;
            if (!slot) return true;
            if (n == 2) *static_cast<Vec2*>(slot) = Vec2(x[0], x[1]);
            if (n == 3) *static_cast<Vec3*>(slot) = Vec3(x[0], x[1], x[2]);
            if (n == 4) *static_cast<Vec4*>(slot) = Vec4(x[0], x[1], x[2], x[3]);
            return true;
        }
        case FieldType::Color: {
            float x[4] = {0, 0, 0, 1};
            if (!readVector(v, 3, 4, x, error)) return false;
            if (slot) *static_cast<Color*>(slot) = Color{x[0], x[1], x[2], x[3]};
            return true;
        }
        case FieldType::Key: {
            if (v.kind != Kind::String) return fail(error, v, "expected a key name" + got(v));
            Key k = KeyFromName(v.text);
            if (k == Key::None && v.text != "None")
                return fail(error, v, "unknown key name \"" + v.text + "\"");
            if (slot) *static_cast<Key*>(slot) = k;
            return true;
        }
        case FieldType::LayerMask: {
            if (v.kind != Kind::Array)
                return fail(error, v, "expected an array of layer numbers" + got(v));
            uint32_t bits = 0;
            for (const Node& e : v.items) {
                if (e.kind != Kind::Int) return fail(error, e, "expected a layer number" + got(e));
                if (e.integer < 0 || e.integer > 31)
                    return fail(error, e,
                                "layer " + std::to_string(e.integer) + " is out of range 0..31");
                bits |= 1u << e.integer;
            }
            if (slot) static_cast<LayerMask*>(slot)->bits = bits;
            return true;
        }
        case FieldType::Enum: {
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
        case FieldType::Object:
        case FieldType::Transform:
        case FieldType::Component: {
            if (v.kind == Kind::Null) {
                if (!f.optional) return fail(error, v, "required reference is missing");
                if (!slot) return true;
                if (f.type == FieldType::Object) *static_cast<GameObject**>(slot) = nullptr;
                if (f.type == FieldType::Transform) *static_cast<Transform**>(slot) = nullptr;
                if (f.type == FieldType::Component && f.refAssign) f.refAssign(slot, nullptr);
                return true;
            }
            if (v.kind != Kind::String || v.text.empty())
                return fail(error, v, "expected an object path or null" + got(v));
            GameObject* o = resolve(v, ctx, error);
            if (!o) return false;
            if (f.type == FieldType::Object) {
                if (slot) *static_cast<GameObject**>(slot) = o;
            } else if (f.type == FieldType::Transform) {
                if (slot) *static_cast<Transform**>(slot) = &o->transform();
            } else {
                Component* c = findComponent(*o, f);
                if (!c)
                    return fail(error, v, "object \"" + o->path() + "\" has no " + RefTypeName(f));
                if (slot && f.refAssign) f.refAssign(slot, c);
            }
            return true;
        }
        case FieldType::Event:
            return writeBindings(static_cast<Event*>(slot), v, ctx, error);
        case FieldType::AudioClip: {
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
    }
    return fail(error, v, "field type not supported");
}

Node pathOrNull(const GameObject* o) {
    return o && o->alive() ? json::MakeString(o->path()) : json::MakeNull();
}

Node readOne(void* slot, const FieldInfo& f) {
    switch (f.type) {
        case FieldType::Bool:
            return json::MakeBool(*static_cast<bool*>(slot));
        case FieldType::Int:
            return json::MakeInt(*static_cast<int*>(slot));
        case FieldType::Float:
            return json::MakeFloat(*static_cast<float*>(slot));
        case FieldType::Text:
            return json::MakeString(*static_cast<std::string*>(slot));
        case FieldType::Vector2:
        case FieldType::Vector3:
        case FieldType::Vector4:
        case FieldType::Color: {
            float x[4];
            size_t n = 4;
            if (f.type == FieldType::Vector2) {
                auto v = *static_cast<Vec2*>(slot);
                x[0] = v.x, x[1] = v.y, n = 2;
            } else if (f.type == FieldType::Vector3) {
                auto v = *static_cast<Vec3*>(slot);
                x[0] = v.x, x[1] = v.y, x[2] = v.z, n = 3;
            } else if (f.type == FieldType::Vector4) {
                auto v = *static_cast<Vec4*>(slot);
                x[0] = v.x, x[1] = v.y, x[2] = v.z, x[3] = v.w;
            } else {
                auto c = *static_cast<Color*>(slot);
                x[0] = c.r, x[1] = c.g, x[2] = c.b, x[3] = c.a;
            }
            Node a = json::MakeArray();
            for (size_t i = 0; i < n; ++i) a.items.push_back(json::MakeFloat(x[i]));
            return a;
        }
        case FieldType::Key:
            return json::MakeString(std::string(KeyName(*static_cast<Key*>(slot))));
        case FieldType::LayerMask: {
            Node a = json::MakeArray();
            uint32_t bits = static_cast<LayerMask*>(slot)->bits;
            for (int i = 0; i < 32; ++i)
                if ((bits >> i) & 1u) a.items.push_back(json::MakeInt(i));
            return a;
        }
        case FieldType::Enum: {
            int i = *static_cast<int*>(slot);
            if (i >= 0 && size_t(i) < f.enumNames.size()) return json::MakeString(f.enumNames[i]);
            return json::MakeInt(i);
        }
        case FieldType::Object:
            return pathOrNull(*static_cast<GameObject**>(slot));
        case FieldType::Transform: {
            Transform* t = *static_cast<Transform**>(slot);
            return pathOrNull(t ? &t->gameObject() : nullptr);
        }
        case FieldType::Component: {
            Component* c = f.refRead ? f.refRead(slot) : nullptr;
            return c && c->alive() ? pathOrNull(&c->gameObject()) : json::MakeNull();
        }
        case FieldType::Event: {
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
        case FieldType::AudioClip: {
            AudioClip* c = *static_cast<AudioClip**>(slot);
            return c ? json::MakeString(c->name()) : json::MakeNull();
        }
    }
    return json::MakeNull();
}

}  // namespace

bool IsReference(const FieldInfo& f) { return isRefType(f.type); }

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
            error.what = "element " + std::to_string(i) + ": " + error.what;
            return false;
        }
    return true;
}

bool WriteValue(void* storage, const FieldInfo& f, const Node& v, const ValueContext& ctx,
                ValueError& error) {
    if (!f.list) return writeOne(nullptr, f, v, ctx, error) && writeOne(storage, f, v, ctx, error);
    if (v.kind != Kind::Array) return fail(error, v, "expected an array" + got(v));
    for (size_t i = 0; i < v.items.size(); ++i)
        if (!writeOne(nullptr, f, v.items[i], ctx, error)) {
            error.what = "element " + std::to_string(i) + ": " + error.what;
            return false;
        }
    f.listResize(storage, v.items.size());
    for (size_t i = 0; i < v.items.size(); ++i)
        writeOne(f.listAt(storage, i), f, v.items[i], ctx, error);
    return true;
}

Node ReadValue(void* storage, const FieldInfo& f) {
    if (!f.list) return readOne(storage, f);
    Node a = json::MakeArray();
    size_t n = f.listSize(storage);
    for (size_t i = 0; i < n; ++i) a.items.push_back(readOne(f.listAt(storage, i), f));
    return a;
}

std::string RefTypeName(const FieldInfo& f) {
    for (const ClassInfo* c : Registry::all()) {
        if (c->type && f.refTypeName == c->type->name()) return c->name;
        for (const std::type_info* a : c->aliases)
            if (f.refTypeName == a->name()) return c->name;
    }
    // Not registered (an interface of the game): its C++ name without namespaces.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(f.refTypeName.c_str(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : f.refTypeName;
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace pf::sceneio
