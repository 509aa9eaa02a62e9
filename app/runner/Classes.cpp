// --classes: the class table as content authors need it: each class scene files can name,
// its fields (type, default, group, optional) and its steps.
#include <memory>
#include <string>

#include "app/runner/Headless.h"
#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/scene_io/FieldText.h"
#include "engine/scene_io/FieldValues.h"
#include "engine/scene_io/Json.h"

namespace app {

using namespace pf;

namespace {

std::string typeText(const FieldInfo& f) {
    std::string t;
    switch (f.type) {
        case FieldType::Bool:
            t = "bool";
            break;
        case FieldType::Int:
            t = "int";
            break;
        case FieldType::Float:
            t = "float";
            break;
        case FieldType::Text:
            t = "text";
            break;
        case FieldType::Vector2:
            t = "vec2";
            break;
        case FieldType::Vector3:
            t = "vec3";
            break;
        case FieldType::Vector4:
            t = "vec4";
            break;
        case FieldType::Color:
            t = "color";
            break;
        case FieldType::Key:
            t = "key";
            break;
        case FieldType::LayerMask:
            t = "layers";
            break;
        case FieldType::Enum: {
            t = "enum(";
            for (size_t i = 0; i < f.enumNames.size(); ++i) t += (i ? "|" : "") + f.enumNames[i];
            t += ")";
            break;
        }
        case FieldType::Object:
            t = "object";
            break;
        case FieldType::Transform:
            t = "transform";
            break;
        case FieldType::Component:
            t = sceneio::RefTypeName(f);
            break;
        case FieldType::Event:
            t = "event";
            break;
        case FieldType::AudioClip:
            t = "clip";
            break;
    }
    return f.list ? "list of " + t : t;
}

}  // namespace

void PrintClasses(std::FILE* out) {
    // Some constructors read engine state; give them one that runs nothing.
    Engine engine;
    // With no log file, lines logged while samples are built cannot mix with the table, which main
    // sends to standard output.
    engine.log().setFile(nullptr);
    for (const ClassInfo* info : Registry::all()) {
        // A class with no create function, or one that returns null, still has its fields listed,
        // only without defaults.
        std::unique_ptr<Component> sample = info->create ? info->create() : nullptr;
        std::fprintf(out, "%s\n", info->name.c_str());
        for (const FieldInfo& f : info->fields) {
            std::string line = "  field " + f.name + ": " + typeText(f);
            // The default is what the constructor left in the sample, read back as text, so it
            // follows the class's code without a second list to maintain.
            if (sample) line += " = " + FieldToText(*sample, f);
            if (!f.group.empty()) line += "  group \"" + f.group + "\"";
            // With min 0.5 and max 2.5 this adds "range 0.5..2.5".
            if (f.hasRange)
                line += "  range " + json::NumberText(f.min) + ".." + json::NumberText(f.max);
            if (f.optional) line += "  optional";
            if (f.isStatic) line += "  static (outlives the scene; not stored in scene files)";
            std::fprintf(out, "%s\n", line.c_str());
        }
        // Steps come after the fields and show only a name; a class with neither prints just its
        // own line.
        for (const StepInfo& s : info->steps) std::fprintf(out, "  step %s\n", s.name.c_str());
    }
}

}  // namespace app
