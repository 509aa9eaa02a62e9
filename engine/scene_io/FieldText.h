// Objects and fields named in text (input scripts: teleport, expect field, dump), and field
// values as text, written the way scene files write them.
//
// Object selectors: "Counter/SeatPoint" (a path from the scene root), "@SmartDoor" (the first
// alive object, in scene order, carrying a SmartDoor), "@SmartDoor#2" (the second), and
// "@SmartDoor/Handle" (a child path below that object).
// Field selectors: "<object selector>/<Component>.<field>" ("Player/FirstPersonController.
// SpeedM"), or "@Class.field" / "@Class#2.field" for that class's own field.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/ClassTable.h"
#include "engine/core/Scene.h"
#include "platform/registry.h"

namespace pf {

struct FieldSelection {
    const Scene* scene = nullptr;
    GameObject* object = nullptr;    // null only for a class-wide field nobody carries
    Component* component = nullptr;  // likewise
    const ClassInfo* cls = nullptr;
    const FieldInfo* field = nullptr;
};

// Null, with `error` set, when the selector names no alive object.
GameObject* SelectObject(const Scene& scene, std::string_view selector, std::string& error);
bool SelectField(const Scene& scene, std::string_view selector, FieldSelection& out,
                 std::string& error);

// The value as JSON text: true, 3, 0.5, "text", [1, 2, 3], "Player/Camera", null.
std::string FieldToText(Component& component, const FieldInfo& field);
std::string FieldToText(const FieldSelection& s);
// Sets the value from text: JSON, or a bare word/path for names ("LeftShift", Player/Camera).
// Nothing changes when the text does not fit the field.
bool FieldFromText(Component& component, const FieldInfo& field, std::string_view text,
                   std::string& error);
bool FieldFromText(const FieldSelection& s, std::string_view text, std::string& error);
// `op` is ==, !=, <, <=, > or >= (the last four for numbers only). Numbers are equal within
// 1e-5 of their size, so a float field read back compares equal to what was written.
bool FieldCompare(const FieldSelection& s, std::string_view op, std::string_view text, bool& result,
                  std::string& error);

}  // namespace pf
