// Clip and controller files. Strict on purpose: a typo in a key, a state or a step name is a
// content error with the file and the place, never a silently dead animation.
#include "engine/animation/Clip.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/ClassTable.h"
#include "platform/registry.h"

namespace pf::anim {

using nlohmann::json;

// Keys must be in ascending time, which clipFrom enforces, because the lookup is a binary search.
// Inside the key range upper_bound finds the first key strictly later than t, so of several keys
// sharing a time the last one counts; two keys at one time therefore make a jump.
Vec4 Track::sample(float t) const {
    if (keys.empty()) return Vec4(0);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    // With keys 10 at 1 s and 20 at 3 s, sampling at 1.5 s gives f = 0.25 and the result 12.5; a
    // stepped track gives 10 until 3 s. The time test keeps f from dividing by zero.
    if (stepped || b.time <= a.time) return a.value;
    float f = (t - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

// The index is what a Condition stores, so the list must keep its order after parsing.
// ParseController also calls this on the half-filled list to catch a name given twice.
int Controller::parameterIndex(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return int(i);
    return -1;
}

int Controller::stateIndex(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

namespace {

// Longest clip or key time we accept: far beyond any cutscene, small enough for float steps.
constexpr float kMaxTime = 100000.f;

// Carries a finished message from any depth of the parsing helpers up to ParseClip or
// ParseController. It is not a std::exception, so both need their own catch for it.
struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw Failure{where.empty() ? what : where + ": " + what};
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Run this before reading an object's members: it is also the check that j is an object at all.
// That check must stay ahead of the loop, as it.key() throws on other JSON types.
void onlyKeys(const json& j, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) fail(where, "unknown key " + inQuotes(it.key()));
    }
}

// The pointer aims into j and lives only as long as it. A key written with null counts as present,
// so it fails the caller's type check instead of taking the fallback.
const json* member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// `required` asks only that the key is there; an empty string passes, so callers that need a real
// name test for it themselves.
std::string text(const json& j, const char* key, const std::string& where, bool required,
                 const std::string& fallback = "") {
    const json* v = member(j, key);
    if (!v) {
        if (required) fail(where, "missing " + inQuotes(key));
        return fallback;
    }
    if (!v->is_string()) fail(where, inQuotes(key) + " must be text");
    return v->get<std::string>();
}

float number(const json& v, const std::string& where, const std::string& what) {
    if (!v.is_number()) fail(where, what + " must be a number");
    double d = v.get<double>();
    // The bound keeps the narrowing to float finite (its maximum is about 3.4e38) and leaves room
    // for the differences that sample takes between keys.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) fail(where, what + " is out of range");
    return float(d);
}

float time(const json& v, const std::string& where, const std::string& what) {
    float t = number(v, where, what);
    if (t < 0 || t > kMaxTime) fail(where, what + " must be between 0 and 100000 seconds");
    return t;
}

bool flag(const json& j, const char* key, const std::string& where, bool fallback) {
    const json* v = member(j, key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(where, inQuotes(key) + " must be true or false");
    return v->get<bool>();
}

// A missing list reads as an empty one, so callers can loop without a test. The result refers into
// j or to the shared static, so j must outlive its use.
const json& list(const json& j, const char* key, const std::string& where) {
    static const json empty = json::array();
    const json* v = member(j, key);
    if (!v) return empty;
    if (!v->is_array()) fail(where, inQuotes(key) + " must be a list");
    return *v;
}

int channelOf(char c) {
    switch (c) {
        case 'x':
        case 'r':
            return 0;
        case 'y':
        case 'g':
            return 1;
        case 'z':
        case 'b':
            return 2;
        case 'w':
        case 'a':
            return 3;
        default:
            return -1;
    }
}

int dimensions(FieldType t) {
    switch (t) {
        case FieldType::Vector2:
            return 2;
        case FieldType::Vector3:
            return 3;
        case FieldType::Vector4:
        case FieldType::Color:
            return 4;
        default:
            return 0;
    }
}

// What a property string means; fills kind, component, field, channel, stepped.
void parseProperty(Track& track, const std::string& where) {
    // The five plain words are tried first; anything else must be Component.field with an optional
    // channel. The component classes must already be in the Registry, since names and types are
    // checked there.
    const std::string& p = track.property;
    if (p == "position") {
        track.kind = Property::Position;
        return;
    }
    if (p == "rotation") {
        track.kind = Property::Rotation;
        return;
    }
    if (p == "scale") {
        track.kind = Property::Scale;
        return;
    }
    if (p == "active") {
        track.kind = Property::Active;
        track.stepped = true;
        return;
    }
    if (p == "alpha") {
        track.kind = Property::Alpha;
        return;
    }
    size_t dot = p.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == p.size())
        fail(where, "unknown property " + inQuotes(p) +
                        " (position, rotation, scale, active, alpha or Component.field)");
    track.kind = Property::Field;
    track.component = p.substr(0, dot);
    std::string rest = p.substr(dot + 1);
    std::string channel;
    // "Lamp.tint.g" has by now given the component Lamp and the rest "tint.g"; this leaves the
    // field tint and the channel g, which channelOf turns into 1.
    if (size_t dot2 = rest.find('.'); dot2 != std::string::npos) {
        channel = rest.substr(dot2 + 1);
        rest = rest.substr(0, dot2);
    }
    track.field = rest;
    const ClassInfo* info = Registry::find(track.component);
    if (!info) fail(where, "unknown component " + inQuotes(track.component));
    const FieldInfo* f = info->field(track.field);
    if (!f) fail(where, track.component + " has no field " + inQuotes(track.field));
    if (f->list) fail(where, track.component + "." + track.field + " is a list");
    if (!channel.empty()) {
        int dims = dimensions(f->type);
        // A letter is judged against the field's size: w gives 3, which a Vec4 or Color has (3 <
        // 4) and a Vec3 has not. A channel of more than one letter becomes -1 and fails the same
        // test.
        int c = channel.size() == 1 ? channelOf(channel[0]) : -1;
        if (dims == 0) fail(where, track.component + "." + track.field + " has no channels");
        if (c < 0 || c >= dims) fail(where, "unknown channel " + inQuotes(channel));
        track.channel = c;
        return;
    }
    switch (f->type) {
        case FieldType::Float:
            return;
        case FieldType::Int:
        case FieldType::Bool:
            // Held, so that a flag or whole number is not given a value between two keys, such as
            // 0.5 on the way from 0 to 1.
            track.stepped = true;
            return;
        default:
            fail(where, track.component + "." + track.field +
                            " cannot be animated (a number, a flag or one channel of a vector)");
    }
}

// Needs a track that parseProperty has accepted: the component and field are looked up again here
// without null checks. A channel is a number, so it is ruled out before the lookup.
bool wantsFlag(const Track& t) {
    if (t.kind == Property::Active) return true;
    if (t.kind != Property::Field || t.channel >= 0) return false;
    const FieldInfo* f = Registry::find(t.component)->field(t.field);
    return f->type == FieldType::Bool;
}

// The JSON shape depends on the track's kind, so parseProperty must run first. Every result is a
// Vec4, which lets sample treat all tracks alike; flags become 1 or 0, and unused parts are 0.
Vec4 keyValue(const Track& t, const json& v, const std::string& where) {
    switch (t.kind) {
        case Property::Position:
        case Property::Rotation:
        case Property::Scale: {
            if (!v.is_array() || v.size() != 3) fail(where, "value must be [x, y, z]");
            return Vec4(number(v[0], where, "x"), number(v[1], where, "y"),
                        number(v[2], where, "z"), 0);
        }
        default:
            break;
    }
    if (wantsFlag(t)) {
        if (!v.is_boolean()) fail(where, "value must be true or false");
        return Vec4(v.get<bool>() ? 1.f : 0.f, 0, 0, 0);
    }
    return Vec4(number(v, where, "value"), 0, 0, 0);
}

// An unknown component fails here with its own message, while an unknown step returns false and
// the caller words the error. Without a component, one registered class with the step is enough;
// that says nothing about the behaviours on the animator's own object.
bool stepExists(const std::string& step, const std::string& component, const std::string& where) {
    if (!component.empty()) {
        const ClassInfo* info = Registry::find(component);
        if (!info) fail(where, "unknown component " + inQuotes(component));
        return info->step(step) != nullptr;
    }
    for (const ClassInfo* info : Registry::all())
        if (info->step(step)) return true;
    return false;
}

std::shared_ptr<const Clip> clipFrom(const json& j, const std::string& where) {
    onlyKeys(j, where, {"clip", "length", "loop", "tracks", "events"});
    auto clip = std::make_shared<Clip>();
    clip->name = text(j, "clip", where, true);
    if (clip->name.empty()) fail(where, "\"clip\" must not be empty");
    std::string at = where + " clip " + inQuotes(clip->name);
    clip->loop = flag(j, "loop", at, false);
    // Latest key or event time so far, used as the length when the file gives none: keys ending at
    // 1.5 s and an event at 2 s make a clip of 2 s. No tracks and no events give 0.
    float last = 0;
    const json& tracks = list(j, "tracks", at);
    for (size_t i = 0; i < tracks.size(); ++i) {
        std::string tw = at + ": tracks[" + std::to_string(i) + "]";
        const json& tj = tracks[i];
        onlyKeys(tj, tw, {"path", "property", "keys"});
        Track track;
        track.path = text(tj, "path", tw, false);
        track.property = text(tj, "property", tw, true);
        parseProperty(track, tw);
        const json& keys = list(tj, "keys", tw);
        if (keys.empty()) fail(tw, "needs at least one key");
        for (size_t k = 0; k < keys.size(); ++k) {
            std::string kw = tw + ": keys[" + std::to_string(k) + "]";
            const json& kj = keys[k];
            if (!kj.is_array() || kj.size() != 2) fail(kw, "a key is [time, value]");
            Key key;
            key.time = time(kj[0], kw, "time");
            if (!track.keys.empty() && key.time < track.keys.back().time)
                fail(kw, "keys must be in time order");
            key.value = keyValue(track, kj[1], kw);
            track.keys.push_back(key);
        }
        last = std::max(last, track.keys.back().time);
        clip->tracks.push_back(std::move(track));
    }
    const json& events = list(j, "events", at);
    for (size_t i = 0; i < events.size(); ++i) {
        std::string ew = at + ": events[" + std::to_string(i) + "]";
        const json& ej = events[i];
        onlyKeys(ej, ew, {"time", "step", "component"});
        ClipEvent e;
        const json* t = member(ej, "time");
        if (!t) fail(ew, "missing \"time\"");
        e.time = time(*t, ew, "time");
        e.step = text(ej, "step", ew, true);
        e.component = text(ej, "component", ew, false);
        if (!stepExists(e.step, e.component, ew))
            fail(ew, "unknown step " + inQuotes(e.step) +
                         (e.component.empty() ? "" : " of " + e.component));
        last = std::max(last, e.time);
        clip->events.push_back(std::move(e));
    }
    // Unlike keys, events may be written in any order. The stable sort keeps file order for events
    // at the same time, and the length check below relies on the last one being the latest.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    // A written length may be shorter than the tracks: with length 2, a key at 3 s is accepted,
    // but an event at 3 s is an error. An event at exactly 2 s still passes.
    if (const json* len = member(j, "length")) {
        clip->length = time(*len, at, "\"length\"");
        if (!clip->events.empty() && clip->events.back().time > clip->length)
            fail(at, "an event lies after the clip's length");
    } else {
        clip->length = last;
    }
    return clip;
}

json parse(std::string_view textIn, const std::string& file) {
    try {
        return json::parse(textIn.begin(), textIn.end());
    } catch (const json::parse_error& e) {
        // The library's message carries the line and column.
        std::string what = e.what();
        // what() starts with a bracketed exception id; cutting at "parse error" drops it, and fail
        // puts the file name in front instead.
        if (size_t p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
        fail(file, "malformed JSON: " + what);
    }
}

// The controller's flags and triggers, each named once.
void readParameters(const json& j, const std::string& file, Controller& c) {
    const json& params = list(j, "parameters", file);
    for (size_t i = 0; i < params.size(); ++i) {
        std::string pw = file + ": parameters[" + std::to_string(i) + "]";
        onlyKeys(params[i], pw, {"name", "type", "default"});
        Parameter p;
        p.name = text(params[i], "name", pw, true);
        std::string type = text(params[i], "type", pw, false, "bool");
        if (type == "trigger")
            p.trigger = true;
        else if (type != "bool")
            fail(pw, "type must be \"bool\" or \"trigger\"");
        p.defaultValue = flag(params[i], "default", pw, false);
        if (p.name.empty()) fail(pw, "\"name\" must not be empty");
        if (c.parameterIndex(p.name) >= 0) fail(pw, "parameter " + inQuotes(p.name) + " twice");
        c.parameters.push_back(std::move(p));
    }
}

// Clips written inside the controller's own file; their names are its own.
std::vector<std::shared_ptr<const Clip>> readInlineClips(const json& j, const std::string& file) {
    std::vector<std::shared_ptr<const Clip>> inlineClips;
    const json& cj = list(j, "clips", file);
    for (size_t i = 0; i < cj.size(); ++i) {
        auto clip = clipFrom(cj[i], file + ": clips[" + std::to_string(i) + "]");
        for (auto& other : inlineClips)
            if (other->name == clip->name) fail(file, "clip " + inQuotes(clip->name) + " twice");
        inlineClips.push_back(std::move(clip));
    }
    return inlineClips;
}

// The states, each playing an inline clip or one the clip source finds; then the default.
void readStates(const json& j, const std::string& file,
                const std::vector<std::shared_ptr<const Clip>>& inlineClips,
                const ClipSource& clips, Controller& c) {
    const json& states = list(j, "states", file);
    if (states.empty()) fail(file, "needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        std::string sw = file + ": states[" + std::to_string(i) + "]";
        onlyKeys(states[i], sw, {"name", "clip", "speed"});
        State s;
        s.name = text(states[i], "name", sw, true);
        if (s.name.empty() || s.name == "Any") fail(sw, "a state needs a name other than \"Any\"");
        if (c.stateIndex(s.name) >= 0) fail(sw, "state " + inQuotes(s.name) + " twice");
        if (const json* sp = member(states[i], "speed")) {
            s.speed = number(*sp, sw, "\"speed\"");
            if (s.speed < 0) fail(sw, "\"speed\" must not be negative");
        }
        std::string clipName = text(states[i], "clip", sw, false);
        if (!clipName.empty()) {
            for (auto& clip : inlineClips)
                if (clip->name == clipName) s.clip = clip;
            if (!s.clip) {
                std::string why;
                if (clips) s.clip = clips(clipName, why);
                if (!s.clip)
                    fail(sw,
                         "clip " + inQuotes(clipName) + ": " + (why.empty() ? "not found" : why));
            }
        }
        c.states.push_back(std::move(s));
    }
    std::string def = text(j, "defaultState", file, false);
    if (!def.empty()) {
        c.defaultState = c.stateIndex(def);
        if (c.defaultState < 0) fail(file, "unknown default state " + inQuotes(def));
    }
}

// One transition's flags to wait for.
std::vector<Condition> readConditions(const json& tj, const std::string& tw, const Controller& c) {
    std::vector<Condition> out;
    const json& conds = list(tj, "conditions", tw);
    for (size_t k = 0; k < conds.size(); ++k) {
        std::string kw = tw + ": conditions[" + std::to_string(k) + "]";
        onlyKeys(conds[k], kw, {"parameter", "value"});
        Condition cond;
        std::string pn = text(conds[k], "parameter", kw, true);
        cond.parameter = c.parameterIndex(pn);
        if (cond.parameter < 0) fail(kw, "unknown parameter " + inQuotes(pn));
        cond.value = flag(conds[k], "value", kw, true);
        if (c.parameters[cond.parameter].trigger && !cond.value)
            fail(kw, "a trigger can only be waited for (value true)");
        out.push_back(cond);
    }
    return out;
}

// Transitions from "Any" state come first: they are tried before the current state's own.
void readTransitions(const json& j, const std::string& file, Controller& c) {
    const json& trans = list(j, "transitions", file);
    std::vector<Transition> fromAny, fromState;
    for (size_t i = 0; i < trans.size(); ++i) {
        std::string tw = file + ": transitions[" + std::to_string(i) + "]";
        const json& tj = trans[i];
        onlyKeys(tj, tw, {"from", "to", "conditions", "exitTime"});
        Transition t;
        std::string from = text(tj, "from", tw, true);
        std::string to = text(tj, "to", tw, true);
        t.from = from == "Any" ? -1 : c.stateIndex(from);
        if (from != "Any" && t.from < 0) fail(tw, "unknown state " + inQuotes(from));
        t.to = c.stateIndex(to);
        if (t.to < 0) fail(tw, "unknown state " + inQuotes(to));
        t.conditions = readConditions(tj, tw, c);
        if (const json* et = member(tj, "exitTime")) {
            t.hasExitTime = true;
            t.exitTime = time(*et, tw, "\"exitTime\"");
        }
        if (t.conditions.empty() && !t.hasExitTime) fail(tw, "needs conditions or an exit time");
        (t.from < 0 ? fromAny : fromState).push_back(std::move(t));
    }
    c.transitions = std::move(fromAny);
    for (auto& t : fromState) c.transitions.push_back(std::move(t));
}

}  // namespace

// A Failure or standard exception ends here, and the caller sees null and `error`. On success
// `error` is left as it was, so test the pointer, not the text.
std::shared_ptr<const Clip> ParseClip(std::string_view textIn, const std::string& file,
                                      std::string& error) {
    try {
        json j = parse(textIn, file);
        return clipFrom(j, file);
    } catch (const Failure& f) {
        error = f.message;
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
    }
    return nullptr;
}

std::shared_ptr<const Controller> ParseController(std::string_view textIn, const std::string& file,
                                                  const ClipSource& clips, std::string& error) {
    try {
        json j = parse(textIn, file);
        onlyKeys(j, file,
                 {"controller", "parameters", "clips", "states", "defaultState", "transitions"});
        auto c = std::make_shared<Controller>();
        c->name = text(j, "controller", file, true);
        readParameters(j, file, *c);
        readStates(j, file, readInlineClips(j, file), clips, *c);
        readTransitions(j, file, *c);
        return c;
    } catch (const Failure& f) {
        error = f.message;
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
    }
    return nullptr;
}

}  // namespace pf::anim
