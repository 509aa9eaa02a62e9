// The class table as the engine reads it: each registered class's fields, steps and checks,
// found by scene-file name or C++ type. Scripts write it through ClassBuilder and never see it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/registry.h"

namespace pf {

struct FieldInfo : detail::FieldStorage {
    std::string name;
    std::string group;      // editing group title, "" for none
    bool optional = false;  // a reference that may stay empty
    bool secret = false;    // a key or the like: never written whole to the log
    bool hasRange = false;
    float min = 0, max = 0;
    std::vector<std::string> enumNames;  // Enum: names in value order
};

struct StepInfo {
    std::string name;
    std::function<void(pf::Component*)> call;
    StepKey key{};  // zero for steps registered without a member
};

struct ClassInfo {
    std::string name;
    int index = -1;  // dense, from 0 in the order tables are built: per-class tables use it
    const std::type_info* type = nullptr;
    std::vector<const std::type_info*> aliases;  // platform interfaces it implements
    std::string baseName;                        // registered base whose table it extends
    std::function<std::unique_ptr<pf::Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<StepInfo> steps;
    bool singlePerObject = false;
    FrameSteps frameSteps;  // set where the class registers; all of them when unknown
    // Content check once a scene's fields and references are set: "" or the error to report.
    std::function<std::string(pf::Component*)> check;

    const FieldInfo* field(std::string_view n) const;  // null if the class has none
    const StepInfo* step(std::string_view n) const;    // null if the class has none
    const StepInfo* step(const StepKey& key) const;    // by member; null if not registered
};

namespace Registry {
// Records a class; its table is built lazily on first lookup, so static order does not matter.
bool add(std::string_view name, const std::type_info& type,
         std::function<std::unique_ptr<pf::Component>()> create,
         std::function<void(ClassInfo&)> describe);
const ClassInfo* find(std::string_view name);       // null if unknown
const ClassInfo* find(const std::type_info& type);  // by C++ type or implemented interface
std::vector<const ClassInfo*> all();                // sorted by name
}  // namespace Registry

}  // namespace pf
