#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"

namespace pf {

const FieldInfo* ClassInfo::field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const StepInfo* ClassInfo::step(std::string_view n) const {
    for (const StepInfo& s : steps)
        if (s.name == n) return &s;
    return nullptr;
}

const StepInfo* ClassInfo::step(const StepKey& key) const {
    for (const StepInfo& s : steps)
        if (s.key == key) return &s;
    return nullptr;
}

std::string_view detail::stepName(const std::type_info& type, const StepKey& key) {
    const ClassInfo* info = Registry::find(type);
    const StepInfo* s = info ? info->step(key) : nullptr;
    if (s) return s->name;
    Debug::LogError(std::string("a step of ") + (info ? info->name : type.name()) +
                    " is not in its class table; register it with c.step");
    return {};
}

void detail::AddField(ClassInfo& c, std::string_view name, std::string_view group,
                      FieldStorage storage) {
    FieldInfo f;
    static_cast<FieldStorage&>(f) = std::move(storage);
    f.name = name;
    f.group = group;
    c.fields.push_back(std::move(f));
}

namespace {
// The field a modifier (optional, range...) applies to: the one added last.
FieldInfo& lastField(ClassInfo& c, const char* modifier) {
    if (c.fields.empty()) {
        std::fprintf(stderr, "fatal: class \"%s\": %s() before any field\n", c.name.c_str(),
                     modifier);
        std::abort();
    }
    return c.fields.back();
}
}  // namespace

void detail::MarkOptional(ClassInfo& c) { lastField(c, "optional").optional = true; }

void detail::MarkSecret(ClassInfo& c) { lastField(c, "secret").secret = true; }

void detail::SetRange(ClassInfo& c, float lo, float hi) {
    FieldInfo& f = lastField(c, "range");
    f.hasRange = true, f.min = lo, f.max = hi;
}

void detail::SetEnumNames(ClassInfo& c, std::vector<std::string> names) {
    lastField(c, "enumNames").enumNames = std::move(names);
}

void detail::AddStep(ClassInfo& c, std::string_view name, std::function<void(Component*)> call,
                     const StepKey& key) {
    c.steps.push_back({std::string(name), std::move(call), key});
}

void detail::SetBase(ClassInfo& c, std::string_view baseName) { c.baseName = baseName; }

void detail::AddInterface(ClassInfo& c, const std::type_info& type) { c.aliases.push_back(&type); }

void detail::SetCheck(ClassInfo& c, std::function<std::string(Component*)> check) {
    c.check = std::move(check);
}

void detail::MarkSingle(ClassInfo& c) { c.singlePerObject = true; }

bool detail::RegisterClass(std::string_view name, const std::type_info& type, FrameSteps frameSteps,
                           std::function<std::unique_ptr<Component>()> create,
                           std::function<void(ClassInfo&)> describe) {
    return Registry::add(name, type, std::move(create),
                         [frameSteps, describe = std::move(describe)](ClassInfo& info) {
                             info.frameSteps = frameSteps;
                             describe(info);
                         });
}

namespace {

struct Pending {
    std::string name;
    const std::type_info* type;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(ClassInfo&)> describe;
};

struct Table {
    std::vector<Pending> pending;
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName;
    bool building = false;
};

Table& table() {
    // Created on first use, so registrations from other files' static initialisers find it ready
    // in whatever order they run.
    static Table t;
    return t;
}

ClassInfo* build(Table& t, const std::string& name, int depth = 0);

void buildAll(Table& t) {
    if (t.pending.empty() || t.building) return;
    t.building = true;
    std::vector<Pending> todo;
    todo.swap(t.pending);
    for (auto& p : todo) {
        auto info = std::make_unique<ClassInfo>();
        info->name = p.name;
        info->index = int(t.byName.size());
        info->type = p.type;
        info->create = std::move(p.create);
        p.describe(*info);
        if (t.byName.count(p.name)) {
            // Two classes under one scene-file name would make scenes ambiguous.
            std::fprintf(stderr, "fatal: class \"%s\" registered twice\n", p.name.c_str());
            std::abort();
        }
        t.byName[p.name] = std::move(info);
    }
    // Bases' tables come first in their derived classes (a base may be built after them).
    for (auto& [name, info] : t.byName) build(t, name);
    t.building = false;
}

ClassInfo* build(Table& t, const std::string& name, int depth) {
    auto it = t.byName.find(name);
    if (it == t.byName.end()) return nullptr;
    ClassInfo* info = it->second.get();
    // An empty baseName means no base, or one already merged. The depth limit ends the recursion
    // if base names form a loop.
    if (info->baseName.empty() || depth > 16) return info;
    ClassInfo* base = build(t, info->baseName, depth + 1);
    if (base) {
        // The recursive call has completed the base, so these include what it inherits. A field
        // named in both keeps the base's entry; for steps, below, the derived class's own entry
        // wins.
        std::vector<FieldInfo> fields = base->fields;
        for (auto& f : info->fields)
            if (!base->field(f.name)) fields.push_back(f);
        info->fields = std::move(fields);
        std::vector<StepInfo> steps = info->steps;
        for (auto& s : base->steps)
            if (!info->step(s.name)) steps.push_back(s);
        info->steps = std::move(steps);
    }
    info->baseName.clear();  // merged once
    return info;
}

}  // namespace

bool Registry::add(std::string_view name, const std::type_info& type,
                   std::function<std::unique_ptr<Component>()> create,
                   std::function<void(ClassInfo&)> describe) {
    table().pending.push_back({std::string(name), &type, std::move(create), std::move(describe)});
    return true;
}

const ClassInfo* Registry::find(std::string_view name) {
    Table& t = table();
    buildAll(t);
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(const std::type_info& type) {
    Table& t = table();
    buildAll(t);
    // Exact types are tried across all classes first, so an alias cannot hide a class registered
    // under that very type.
    for (auto& [name, info] : t.byName)
        if (*info->type == type) return info.get();
    for (auto& [name, info] : t.byName)
        for (auto* a : info->aliases)
            if (*a == type) return info.get();
    return nullptr;
}

std::vector<const ClassInfo*> Registry::all() {
    Table& t = table();
    buildAll(t);
    std::vector<const ClassInfo*> out;
    for (auto& [name, info] : t.byName) out.push_back(info.get());
    return out;
}

}  // namespace pf
