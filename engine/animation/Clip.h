// Animation content as loaded from content/animations: keyframe clips and the state machines
// (controllers) that play them. Immutable once parsed; animators share them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace pf::anim {

// What a track drives on its target object.
enum class Property {
    Position,  // local position, [x, y, z]
    Rotation,  // local Euler degrees, [x, y, z], interpolated per angle so spins can exceed 180
    Scale,     // local scale, [x, y, z]
    Active,    // the object's own active flag; holds the last key at or before the time
    Alpha,     // widget alpha: the object's CanvasGroup, else its Graphic colour alpha
    Field,     // a registered field "Component.field" (float, int, bool, or one channel)
};

struct Key {
    float time = 0;
    Vec4 value{0};  // x..z for vectors; x alone for numbers and flags (1 = true)
};

struct Track {
    std::string path;      // child path from the animator's object; "" = that object
    std::string property;  // as written in the file, for messages
    Property kind = Property::Position;
    std::string component;  // Field: registered class name on the target
    std::string field;      // Field: registered field name
    int channel = -1;       // Field of a vector or colour: 0..3 (x/r .. w/a); -1 = whole field
    bool stepped = false;   // holds values instead of interpolating (flags, whole numbers)
    std::vector<Key> keys;  // ascending time, at least one

    Vec4 sample(float t) const;  // linear between keys, held before the first and after the last
};

// A named public step called when the clip's time passes `time`.
struct ClipEvent {
    float time = 0;
    std::string step;
    std::string component;  // optional class name; "" = the first behaviour that has the step
};

struct Clip {
    std::string name;
    float length = 0;  // seconds of one pass
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<ClipEvent> events;  // ascending time, all within 0..length
};

struct Parameter {
    std::string name;
    bool trigger = false;  // cleared when a transition uses it
    bool defaultValue = false;
};

struct Condition {
    int parameter = 0;  // index into Controller::parameters
    bool value = true;  // triggers always want true
};

struct Transition {
    int from = -1;  // state index; -1 = from any state (but not into itself)
    int to = 0;
    std::vector<Condition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state, counted over passes
};

struct State {
    std::string name;
    std::shared_ptr<const Clip> clip;  // null = holds the pose
    float speed = 1;
};

struct Controller {
    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;  // any-state ones first, then in file order
    int defaultState = 0;

    int parameterIndex(std::string_view n) const;  // -1 if unknown
    int stateIndex(std::string_view n) const;
};

// Finds a clip that a controller's state names and the controller does not hold itself.
// Returns null and fills `error` when there is none.
using ClipSource =
    std::function<std::shared_ptr<const Clip>(const std::string& name, std::string& error)>;

// Parse one clip file / one controller file. `file` is only used in messages. On failure they
// return null and fill `error` with one line naming the file and what is wrong.
std::shared_ptr<const Clip> ParseClip(std::string_view text, const std::string& file,
                                      std::string& error);
std::shared_ptr<const Controller> ParseController(std::string_view text, const std::string& file,
                                                  const ClipSource& clips, std::string& error);

}  // namespace pf::anim
