#include "engine/scene_io/FieldText.h"

#include <charconv>
#include <cmath>

#include "engine/core/ClassTable.h"
#include "engine/scene_io/FieldValues.h"
#include "engine/scene_io/Json.h"

namespace pf {

using json::Node;
using Kind = json::Node::Kind;

namespace {

// Compares the class name exactly and skips components that are no longer alive; with two of the
// same class on one object, the first in the list wins.
Component* componentOf(const GameObject& o, std::string_view cls) {
    for (auto& c : o.components())
        if (c->alive() && c->className() == cls) return c.get();
    return nullptr;
}

// "@Class" or "@Class#N" (N from 1): the class and the 1-based index.
bool parseClassSelector(std::string_view s, std::string& cls, int& nth, std::string& error) {
    // `s` must start with '@', which both callers have checked. For "@Door#2" the '#' is at 5, so
    // 4 characters from index 1 give "Door".
    size_t hash = s.find('#');
    cls = std::string(s.substr(1, hash == std::string_view::npos ? s.size() - 1 : hash - 1));
    nth = 1;
    if (hash != std::string_view::npos) {
        std::string_view digits = s.substr(hash + 1);
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), nth);
        // from_chars stops at the first character that is no digit, so the end pointer is tested
        // too: "2x" would otherwise pass as 2. Overflow arrives through r.ec, while 0 and negative
        // numbers are caught by nth < 1.
        if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
            nth < 1) {
            error = "bad selector \"" + std::string(s) + "\": expected @Class#N with N from 1";
            return false;
        }
    }
    if (cls.empty()) {
        error = "bad selector \"" + std::string(s) + "\": no class name after @";
        return false;
    }
    // SelectField relies on this check: it looks the class up again and uses the result without
    // testing for null.
    if (!Registry::find(cls)) {
        error = "unknown class \"" + cls + "\"";
        return false;
    }
    return true;
}

// Counts objects, not components, so an object with two of the class counts once. On a null return
// `found` holds the total number of carriers, which the callers put in their message: asking for
// #3 of two leaves 2.
GameObject* nthCarrier(const Scene& scene, const std::string& cls, int nth, int& found) {
    found = 0;
    for (GameObject* o : scene.objects())
        if (o->alive() && componentOf(*o, cls) && ++found == nth) return o;
    return nullptr;
}

std::string carriers(int n, const std::string& cls) {
    if (n == 0) return "no object carries " + cls;
    return "only " + std::to_string(n) + (n == 1 ? " object carries " : " objects carry ") + cls;
}

// The text as a JSON value, or as a bare string where it is not JSON (names and paths).
Node parseText(std::string_view text, const FieldInfo& f) {
    // Trims spaces and tabs at both ends; blank text has no first character to find and becomes an
    // empty view. For "  hi " a is 2 and b is 3, so the length is 2.
    size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
    std::string_view t =
        a == std::string_view::npos ? std::string_view() : text.substr(a, b - a + 1);
    Node n;
    json::ParseError pe;
    // For these types the text stands for a name, so 5 typed into a Text field parses as a number
    // but is kept as the string "5". The word null stays a JSON null, which clears a reference or
    // clip, except in a Text field, where it is plain text.
    bool named = !f.list && (f.type == FieldType::Text || f.type == FieldType::Key ||
                             f.type == FieldType::Enum || f.type == FieldType::AudioClip ||
                             f.type == FieldType::Object || f.type == FieldType::Transform ||
                             f.type == FieldType::Component);
    if (!json::Parse(t, n, pe) ||
        (named && n.kind != Kind::String && !(n.kind == Kind::Null && f.type != FieldType::Text)))
        n = json::MakeString(std::string(t));
    return n;
}

// A static field belongs to the class, so its address is asked for without an instance; otherwise
// the component must not be null, which usable checks first.
void* storage(const FieldSelection& s) {
    return s.field->address(s.field->isStatic ? nullptr : s.component);
}

bool usable(const FieldSelection& s, std::string& error) {
    if (!s.field || !s.cls) {
        error = "no field selected";
        return false;
    }
    if (!s.component && !s.field->isStatic) {
        error = "no object carries " + s.cls->name;
        return false;
    }
    return true;
}

// The lambda keeps the bare scene pointer, so the context must not outlive the scene. With a null
// scene each lookup fails with the "no object" message.
sceneio::ValueContext pathsOf(const Scene* scene) {
    sceneio::ValueContext ctx;
    ctx.findObject = [scene](const std::string& path, std::string& what) -> GameObject* {
        GameObject* o = scene ? scene->findByPath(path) : nullptr;
        if (!o) what = "no object \"" + path + "\"";
        return o;
    };
    return ctx;
}

bool sameValue(const Node& a, const Node& b) {
    if (a.isNumber() && b.isNumber()) {
        // The tolerance grows with the larger value but has a floor of 1e-5, so values near zero
        // still compare sensibly. 1000 and 1000.005 differ by 0.005, under the allowed 0.01, and
        // are equal.
        double scale = std::max({1.0, std::abs(a.number), std::abs(b.number)});
        return std::abs(a.number - b.number) <= 1e-5 * scale;
    }
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return a.boolean == b.boolean;
        case Kind::String:
            return a.text == b.text;
        case Kind::Array:
        case Kind::Object:
            // Compares position by position, so object members must come in the same order. The
            // recursion carries the number tolerance into vectors and lists.
            if (a.items.size() != b.items.size()) return false;
            for (size_t i = 0; i < a.items.size(); ++i)
                if (a.items[i].key != b.items[i].key || !sameValue(a.items[i], b.items[i]))
                    return false;
            return true;
        default:
            return false;
    }
}

// Scratch storage for one value of a plain field type.
struct Scratch {
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Color c;
    Key k = Key::None;
    LayerMask m;
    void* slot(FieldType t) {
        switch (t) {
            case FieldType::Bool:
                return &b;
            case FieldType::Int:
            case FieldType::Enum:
                return &i;
            case FieldType::Float:
                return &f;
            case FieldType::Text:
                return &s;
            case FieldType::Vector2:
                return &v2;
            case FieldType::Vector3:
                return &v3;
            case FieldType::Vector4:
                return &v4;
            case FieldType::Color:
                return &c;
            case FieldType::Key:
                return &k;
            case FieldType::LayerMask:
                return &m;
            default:
                return nullptr;
        }
    }
};

// The expected value in the form ReadValue gives (colours with alpha, enums by name...).
bool normalise(const FieldInfo& f, const Node& v, Node& out, std::string& error) {
    // A copy with `list` off makes WriteValue and ReadValue handle a single element, and makes the
    // recursive call below stop after one level.
    FieldInfo one = f;
    one.list = false;
    if (f.list) {
        if (v.kind != Kind::Array) {
            error = "expected an array, got " + json::Describe(v);
            return false;
        }
        out = json::MakeArray();
        for (const Node& e : v.items) {
            Node n;
            if (!normalise(one, e, n, error)) return false;
            out.items.push_back(std::move(n));
        }
        return true;
    }
    Scratch scratch;
    void* slot = scratch.slot(f.type);
    if (!slot) {
        // References, bindings and clips compare by the paths and names they show.
        out = v;
        return true;
    }
    sceneio::ValueError err;
    // The empty context is enough here, as the types that have a scratch slot look up no paths.
    // The field's own range applies, so an expected value outside it is an error and not just a
    // failed comparison.
    if (!sceneio::WriteValue(slot, one, v, {}, err)) {
        error = err.what;
        return false;
    }
    // Reading back gives both sides of a comparison one form: the colour [1, 0, 0] comes back as
    // [1, 0, 0, 1], and layers [3, 1, 1] as [1, 3].
    out = sceneio::ReadValue(slot, one);
    return true;
}

}  // namespace

GameObject* SelectObject(const Scene& scene, std::string_view selector, std::string& error) {
    if (selector.empty()) {
        error = "empty object selector";
        return nullptr;
    }
    if (selector.front() != '@') {
        GameObject* o = scene.findByPath(selector);
        if (!o) error = "no object \"" + std::string(selector) + "\"";
        return o;
    }
    // In "@Door#2/Handle" the slash at 7 splits "@Door#2" from "Handle". Without a slash,
    // substr(0, npos) takes the whole selector.
    size_t slash = selector.find('/');
    std::string cls;
    int nth = 1, found = 0;
    if (!parseClassSelector(selector.substr(0, slash), cls, nth, error)) return nullptr;
    GameObject* o = nthCarrier(scene, cls, nth, found);
    if (!o) {
        error = carriers(found, cls) + (nth > 1 ? " (asked for #" + std::to_string(nth) + ")" : "");
        return nullptr;
    }
    if (slash == std::string_view::npos) return o;
    std::string_view below = selector.substr(slash + 1);
    Transform* t = o->transform().Find(below);
    if (!t) error = "no object \"" + std::string(below) + "\" under \"" + o->path() + "\"";
    return t ? &t->gameObject() : nullptr;
}

bool SelectField(const Scene& scene, std::string_view selector, FieldSelection& out,
                 std::string& error) {
    // The selection is cleared first and then filled step by step, so after a failure it may be
    // half filled; go by the return value.
    out = FieldSelection{};
    out.scene = &scene;
    std::string cls, field;
    // The last slash ends the object part, so "@Door/Handle/Lens.fov" gives SelectObject
    // "@Door/Handle" and leaves "Lens.fov" to be split at its dot.
    size_t slash = selector.rfind('/');
    if (slash == std::string_view::npos && !selector.empty() && selector.front() == '@') {
        // "@Class#N.field": the field of that class on its Nth carrier.
        size_t dot = selector.find('.');
        if (dot == std::string_view::npos) {
            error = "bad selector \"" + std::string(selector) + "\": expected @Class.field";
            return false;
        }
        int nth = 1, found = 0;
        if (!parseClassSelector(selector.substr(0, dot), cls, nth, error)) return false;
        field = std::string(selector.substr(dot + 1));
        out.cls = Registry::find(cls);
        // The field is looked up before any carrier, so a misspelt field is reported as such even
        // when no object has the class, and isStatic is known by the time the search comes up
        // empty.
        out.field = out.cls->field(field);
        if (!out.field) {
            error = cls + " has no field \"" + field + "\"";
            return false;
        }
        out.object = nthCarrier(scene, cls, nth, found);
        if (!out.object) {
            // A class-wide value is there whether or not an object carries the class.
            if (out.field->isStatic && nth == 1) return true;
            error =
                carriers(found, cls) + (nth > 1 ? " (asked for #" + std::to_string(nth) + ")" : "");
            return false;
        }
        // Cannot be null: nthCarrier chose this object with the same componentOf test.
        out.component = componentOf(*out.object, cls);
        return true;
    }
    std::string_view last = slash == std::string_view::npos ? selector : selector.substr(slash + 1);
    size_t dot = last.find('.');
    // Refuses an empty component (dot at 0) and an empty field (dot at the end) as well as a
    // missing slash or dot.
    if (slash == std::string_view::npos || dot == std::string_view::npos || dot == 0 ||
        dot + 1 == last.size()) {
        error = "bad selector \"" + std::string(selector) +
                "\": expected <object>/<Component>.<field> or @Class.field";
        return false;
    }
    cls = std::string(last.substr(0, dot));
    field = std::string(last.substr(dot + 1));
    out.object = SelectObject(scene, selector.substr(0, slash), error);
    if (!out.object) return false;
    out.component = componentOf(*out.object, cls);
    if (!out.component) {
        error = "\"" + out.object->path() + "\" has no " + cls;
        return false;
    }
    out.cls = out.component->classInfo();
    out.field = out.cls->field(field);
    if (!out.field) {
        error = cls + " has no field \"" + field + "\"";
        return false;
    }
    return true;
}

std::string FieldToText(Component& component, const FieldInfo& field) {
    return json::ToText(sceneio::ReadValue(field.address(&component), field));
}

std::string FieldToText(const FieldSelection& s) {
    std::string error;
    // With no error parameter to fill, the message goes in angle brackets, as in "<no field
    // selected>". No JSON value starts with '<', so it cannot be mistaken for one.
    if (!usable(s, error)) return "<" + error + ">";
    return json::ToText(sceneio::ReadValue(storage(s), *s.field));
}

bool FieldFromText(Component& component, const FieldInfo& field, std::string_view text,
                   std::string& error) {
    // Builds by hand the selection that SelectField would give, so both overloads share one write
    // path and paths in the text resolve in the component's own scene.
    FieldSelection s;
    s.scene = &component.gameObject().scene();
    s.object = &component.gameObject();
    s.component = &component;
    s.cls = component.classInfo();
    s.field = &field;
    return FieldFromText(s, text, error);
}

bool FieldFromText(const FieldSelection& s, std::string_view text, std::string& error) {
    if (!usable(s, error)) return false;
    Node v = parseText(text, *s.field);
    sceneio::ValueError err;
    // WriteValue checks the whole value before it stores anything, so refused text leaves the
    // field as it was.
    if (!sceneio::WriteValue(storage(s), *s.field, v, pathsOf(s.scene), err)) {
        error = s.cls->name + "." + s.field->name + ": " + err.what;
        return false;
    }
    return true;
}

bool FieldCompare(const FieldSelection& s, std::string_view op, std::string_view text, bool& result,
                  std::string& error) {
    // The return value says whether the comparison could be made; the answer itself is in
    // `result`, which is left alone on failure.
    if (!usable(s, error)) return false;
    const FieldInfo& f = *s.field;
    std::string where = s.cls->name + "." + f.name + ": ";
    Node expected;
    if (!normalise(f, parseText(text, f), expected, error)) {
        error = where + error;
        return false;
    }
    Node actual = sceneio::ReadValue(storage(s), f);
    if (op == "==" || op == "!=") {
        // For "!=" the right side is false, which flips the answer of sameValue.
        result = sameValue(actual, expected) == (op == "==");
        return true;
    }
    if (op != "<" && op != "<=" && op != ">" && op != ">=") {
        error = "unknown comparison \"" + std::string(op) + "\"";
        return false;
    }
    if (f.list || (f.type != FieldType::Int && f.type != FieldType::Float)) {
        error = where + "only numbers can be ordered";
        return false;
    }
    double a = actual.number, b = expected.number;
    // Ordering uses the same tolerance as ==, so the operators agree with each other: 0.300002
    // against 0.3 counts as equal, making <= and >= true and < and > false.
    bool equal = sameValue(actual, expected);
    if (op == "<") result = a < b && !equal;
    if (op == "<=") result = a < b || equal;
    if (op == ">") result = a > b && !equal;
    if (op == ">=") result = a > b || equal;
    return true;
}

}  // namespace pf
