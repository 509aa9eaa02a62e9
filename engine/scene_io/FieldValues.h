// Field values between JSON and a component's storage, by the class table's field
// description. Shared by the scene loader and the runner's field text.
#pragma once

#include <functional>
#include <string>

#include "engine/core/ClassTable.h"
#include "engine/scene_io/Json.h"
#include "platform/registry.h"

namespace pf::sceneio {

struct ValueContext {
    // The object an object path names (absolute, or "~/..." where the caller knows "~");
    // null with `what` set when it names nothing.
    std::function<GameObject*(const std::string& path, std::string& what)> findObject;
};

struct ValueError {
    std::string what;
    int line = 0;  // of the offending value; 0 when not from a file
};

// Object, transform and component references and event bindings: resolved once every
// object of the scene exists.
bool IsReference(const FieldInfo& f);
// Shape test of a reference value (paths or null, bindings) without looking anything up.
bool CheckReferenceShape(const FieldInfo& f, const json::Node& v, ValueError& error);
// Writes `v` into the field's storage (f.address(component)). Nothing is written unless the
// whole value is good.
bool WriteValue(void* storage, const FieldInfo& f, const json::Node& v, const ValueContext& ctx,
                ValueError& error);
// The field's value as a scene file writes it (references as object paths).
json::Node ReadValue(void* storage, const FieldInfo& f);
// The referenced type's scene-file name ("AudioSource"), for messages.
std::string RefTypeName(const FieldInfo& f);

AudioClip* FindClip(std::string_view name);  // through the installed resolver

}  // namespace pf::sceneio
