#include "engine/scene_io/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <unordered_map>

#include "engine/core/ClassTable.h"
#include "engine/core/Files.h"
#include "engine/scene_io/FieldValues.h"
#include "engine/scene_io/Json.h"
#include "platform/registry.h"

namespace pf {

using json::Node;
using Kind = json::Node::Kind;

namespace {

// Thrown by SceneBuild::fail and caught in run(), so it does not reach the loader's callers.
struct LoadFailure {
    std::string message;
};

// Tail for "expected ..." messages, as in "expected a name, got the number 3".
std::string got(const Node& v) { return ", got " + json::Describe(v); }

// Plain objects, prefab instances and overrides share this list. applyProperty treats a key it has
// no branch for as a Vec3, so a key added here needs handling there too.
bool isObjectProperty(std::string_view key) {
    return key == "tag" || key == "layer" || key == "active" || key == "position" ||
           key == "rotation" || key == "scale";
}

// Prefab names become file names: letters, digits, '_', '-', '.', ' ', and no leading dot.
bool goodPrefabName(std::string_view name) {
    // The name is later put into a file path. With '/' and a leading dot refused, "../x" does not
    // get that far.
    if (name.empty() || name.front() == '.') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' &&
            c != ' ')
            return false;
    return true;
}

// How the object keys (tag, layer, active, position...) are checked: like fields of these kinds.
const FieldInfo& propertyField(FieldType type) {
    auto make = [](FieldType t, float max = 0) {
        FieldInfo f;
        f.type = t;
        f.hasRange = max > 0, f.max = max;
        return f;
    };
    static const FieldInfo vec3 = make(FieldType::Vector3), boolean = make(FieldType::Bool),
                           text = make(FieldType::Text), layer = make(FieldType::Int, 31);
    switch (type) {
        case FieldType::Vector3:
            return vec3;
        case FieldType::Bool:
            return boolean;
        case FieldType::Text:
            return text;
        default:
            return layer;
    }
}

}  // namespace

// One load: the scene being built, the files it has read, and the references that wait for
// every object to exist.
class SceneBuild {
  public:
    explicit SceneBuild(const SceneLoader& loader) : loader_(loader) {}

    // The order is fixed: references can point forward to objects later in the file, and a class
    // check may look at resolved references. Nothing is reset between runs, so one SceneBuild
    // serves one load.
    std::unique_ptr<Scene> run(std::string_view text, const std::string& file, std::string& error) {
        try {
            const Source& src = parse(text, file);
            buildScene(src);
            resolveReferences();
            runChecks();
            // scene_ is a member, so a plain return would try to copy the unique_ptr.
            return std::move(scene_);
        } catch (const LoadFailure& f) {
            error = f.message;
        } catch (const std::bad_alloc&) {
            error = file + ": out of memory";
        }
        // Never woken: destroying it runs no Awake, OnEnable or OnDestroy.
        scene_.reset();
        return nullptr;
    }

  private:
    // A parsed file, kept for the whole load because Ref and Built point into its tree and at its
    // name.
    struct Source {
        std::string file;
        Node root;
    };
    // A reference value waiting for resolveReferences. The file is stored along with it because an
    // override can come from another file than the component.
    struct Ref {
        const FieldInfo* field;
        const Node* value;
        GameObject* tilde;  // what "~" means where the value was written
        const std::string* file;
    };
    // A component made by this load, with the node and file that a message about it should point
    // to.
    struct Built {
        Component* component;
        const ClassInfo* info;
        const Node* node;
        const std::string* file;
        std::vector<Ref> refs;
    };

    [[noreturn]] void fail(const std::string& file, int line, const GameObject* object,
                           std::string_view component, std::string_view field,
                           const std::string& what) {
        std::string m = file;
        if (line > 0) m += ":" + std::to_string(line);
        m += ": ";
        if (object) m += object->path() + ": ";
        if (!component.empty()) {
            m += component;
            if (!field.empty()) m += "." + std::string(field);
            m += ": ";
        }
        m += what;
        throw LoadFailure{std::move(m)};
    }

    const Source& parse(std::string_view text, const std::string& file) {
        auto src = std::make_unique<Source>();
        src->file = file;
        json::ParseError pe;
        if (!json::Parse(text, src->root, pe)) fail(file, pe.line, nullptr, {}, {}, pe.what);
        // Each Source has its own allocation, so the returned reference stays valid while sources_
        // grows.
        sources_.push_back(std::move(src));
        return *sources_.back();
    }

    void buildScene(const Source& src) {
        const Node& root = src.root;
        const std::string& file = src.file;
        if (root.kind != Kind::Object)
            fail(file, root.line, nullptr, {}, {},
                 "expected an object with \"scene\" and \"objects\"" + got(root));
        for (const Node& m : root.items)
            if (m.key != "scene" && m.key != "objects")
                fail(file, m.line, nullptr, {}, {}, "unknown key \"" + m.key + "\"");
        const Node* name = root.find("scene");
        if (!name) fail(file, root.line, nullptr, {}, {}, "missing \"scene\" name");
        if (name->kind != Kind::String || name->text.empty())
            fail(file, name->line, nullptr, {}, {}, "\"scene\": expected a name" + got(*name));
        scene_ = std::make_unique<Scene>(name->text);
        const Node* objects = root.find("objects");
        // A scene without "objects" is valid and empty.
        if (!objects) return;
        if (objects->kind != Kind::Array)
            fail(file, objects->line, nullptr, {}, {},
                 "\"objects\": expected an array" + got(*objects));
        for (const Node& o : objects->items) buildObject(o, nullptr, nullptr, file, 1);
    }

    // `tilde` is null for a top-level object of the file (a scene object or a prefab root):
    // then the object itself is "~" for what is written inside it.
    GameObject* buildObject(const Node& n, GameObject* parent, GameObject* tilde,
                            const std::string& file, int depth, const std::string* rename = nullptr,
                            const std::string* defaultName = nullptr) {
        if (n.kind != Kind::Object)
            fail(file, n.line, parent, {}, {}, "expected an object" + got(n));
        // The "prefab" key alone decides that this is an instance. The names are passed on, so
        // they also reach the root of a prefab that is itself an instance.
        if (n.find("prefab"))
            return buildInstance(n, parent, tilde, file, depth, rename, defaultName);

        std::string name;
        const Node* nameNode = n.find("name");
        // Checked even when rename wins, so a bad name inside a prefab is still an error.
        if (nameNode) name = checkName(*nameNode, parent, file);
        // An instance's name beats the one in the prefab body, and the default serves only when
        // neither is given. Prefab "Door" with a root named "Gate" gives "Gate", or "Exit" if the
        // instance says so; with no names at all it gives "Door".
        if (rename)
            name = *rename;
        else if (!nameNode && defaultName)
            name = *defaultName;
        else if (!nameNode)
            fail(file, n.line, parent, {}, {}, "object has no \"name\"");
        GameObject* o = createObject(name, parent, file, n.line, depth);
        GameObject* here = tilde ? tilde : o;
        // Properties are applied first, then components, then children, whatever order the keys
        // have in the file.
        for (const Node& m : n.items) {
            if (m.key == "name" || m.key == "components" || m.key == "children") continue;
            if (!isObjectProperty(m.key))
                fail(file, m.line, o, {}, {}, "unknown key \"" + m.key + "\"");
            applyProperty(*o, m.key, m, file);
        }
        addComponents(*o, n.find("components"), here, file);
        addChildren(*o, n.find("children"), here, file, depth);
        return o;
    }

    // Builds the prefab's body first and then lays the instance's properties, overrides, extra
    // components and extra children over it, so what the instance says wins.
    GameObject* buildInstance(const Node& n, GameObject* parent, GameObject* tilde,
                              const std::string& file, int depth, const std::string* rename,
                              const std::string* defaultName) {
        const Node& prefabNode = *n.find("prefab");
        if (prefabNode.kind != Kind::String || prefabNode.text.empty())
            fail(file, prefabNode.line, parent, {}, {},
                 "\"prefab\": expected a prefab name" + got(prefabNode));
        const std::string& prefab = prefabNode.text;
        if (!goodPrefabName(prefab))
            fail(file, prefabNode.line, parent, {}, {}, "bad prefab name \"" + prefab + "\"");
        for (const Node& m : n.items)
            if (m.key != "prefab" && m.key != "name" && m.key != "overrides" &&
                m.key != "components" && m.key != "children" && !isObjectProperty(m.key))
                fail(file, m.line, parent, {}, {}, "unknown key \"" + m.key + "\"");
        std::string ownName;
        if (const Node* nameNode = n.find("name")) ownName = checkName(*nameNode, parent, file);
        // stack_ holds just the prefabs being expanded now, so using one prefab twice side by side
        // is fine. If A holds B and B holds A, the message reads "prefab cycle: A -> B -> A".
        if (std::find(stack_.begin(), stack_.end(), prefab) != stack_.end()) {
            std::string chain;
            for (auto& p : stack_) chain += p + " -> ";
            fail(file, prefabNode.line, parent, {}, {}, "prefab cycle: " + chain + prefab);
        }
        const Source& src = prefabSource(prefab, file, prefabNode.line, parent);

        // checkName refuses an empty name, so an empty ownName means that none was given. For
        // nested instances the outer values win: if A's root is an unnamed instance of B, and B's
        // root is unnamed too, the object is called "A".
        const std::string* useName = rename ? rename : ownName.empty() ? nullptr : &ownName;
        const std::string* fallback = defaultName ? defaultName : &prefab;
        stack_.push_back(prefab);
        // The null tilde makes the prefab's own root "~" for its contents. The depth is unchanged
        // because that root takes the instance's place in the tree. prefabSource has already made
        // sure that "root" exists.
        GameObject* o = buildObject(*src.root.find("root"), parent, nullptr, src.file, depth,
                                    useName, fallback);
        stack_.pop_back();

        // Values written on the instance belong to the surrounding file, so their "~" is that
        // file's root object, not the prefab's. Only an instance at the top level is its own "~".
        GameObject* here = tilde ? tilde : o;
        for (const Node& m : n.items)
            if (isObjectProperty(m.key)) applyProperty(*o, m.key, m, file);
        if (const Node* overrides = n.find("overrides")) {
            if (overrides->kind != Kind::Object)
                fail(file, overrides->line, o, {}, {},
                     "\"overrides\": expected an object" + got(*overrides));
            // Runs before the instance's extra components and children are added, so an override
            // can reach only what the prefab itself brought.
            for (const Node& m : overrides->items) applyOverride(*o, m, here, file, prefab);
        }
        addComponents(*o, n.find("components"), here, file);
        addChildren(*o, n.find("children"), here, file, depth);
        return o;
    }

    std::string checkName(const Node& v, GameObject* parent, const std::string& file) {
        if (v.kind != Kind::String || v.text.empty())
            fail(file, v.line, parent, {}, {}, "\"name\": expected a name" + got(v));
        // Object paths are split at '/', so a name containing one could not be reached.
        if (v.text.find('/') != std::string::npos)
            fail(file, v.line, parent, {}, {}, "object name \"" + v.text + "\" contains '/'");
        return v.text;
    }

    GameObject* createObject(const std::string& name, GameObject* parent, const std::string& file,
                             int line, int depth) {
        // Bounds the recursion through nested children, with top-level objects at depth 1.
        if (depth > kMaxSceneDepth)
            fail(file, line, parent, {}, {},
                 "hierarchy deeper than " + std::to_string(kMaxSceneDepth) + " levels");
        // Counted over the whole scene, prefab contents included. Prefabs that each hold two of
        // the next double the count at every level, so ten such steps in small files already ask
        // for 1024 objects.
        if (++objectCount_ > kMaxSceneObjects)
            fail(file, line, parent, {}, {},
                 "more than " + std::to_string(kMaxSceneObjects) + " objects in one scene");
        return scene_->createObject(name, parent ? &parent->transform() : nullptr);
    }

    void addComponents(GameObject& o, const Node* list, GameObject* tilde,
                       const std::string& file) {
        if (!list) return;
        if (list->kind != Kind::Array)
            fail(file, list->line, &o, {}, {}, "\"components\": expected an array" + got(*list));
        for (const Node& c : list->items) addComponent(o, c, tilde, file);
    }

    // Children get the same tilde as their parent's contents, so "~" means one object throughout a
    // file's subtree.
    void addChildren(GameObject& o, const Node* list, GameObject* tilde, const std::string& file,
                     int depth) {
        if (!list) return;
        if (list->kind != Kind::Array)
            fail(file, list->line, &o, {}, {}, "\"children\": expected an array" + got(*list));
        for (const Node& c : list->items) buildObject(c, &o, tilde, file, depth + 1);
    }

    void applyProperty(GameObject& o, const std::string& key, const Node& v,
                       const std::string& file) {
        sceneio::ValueError err;
        bool ok = true;
        if (key == "tag") {
            std::string tag;
            ok = sceneio::WriteValue(&tag, propertyField(FieldType::Text), v, {}, err);
            if (ok && tag.empty())
                ok = false, err = {"expected a tag name, got an empty string", v.line};
            if (ok) o.tag = tag;
        } else if (key == "layer") {
            int layer = 0;
            ok = sceneio::WriteValue(&layer, propertyField(FieldType::Int), v, {}, err);
            if (ok) o.layer = layer;
        } else if (key == "active") {
            bool on = true;
            ok = sceneio::WriteValue(&on, propertyField(FieldType::Bool), v, {}, err);
            if (ok) scene_->setActive(o, on);
        } else {
            Vec3 x(0);
            ok = sceneio::WriteValue(&x, propertyField(FieldType::Vector3), v, {}, err);
            if (ok && key == "position") o.transform().setLocalPosition(x);
            if (ok && key == "rotation") o.transform().setLocalRotation(EulerToQuat(x));
            if (ok && key == "scale") o.transform().setLocalScale(x);
        }
        if (!ok) fail(file, err.line, &o, key, {}, err.what);
    }

    void addComponent(GameObject& o, const Node& n, GameObject* tilde, const std::string& file) {
        if (n.kind != Kind::Object)
            fail(file, n.line, &o, {}, {}, "expected a component object" + got(n));
        const Node* type = n.find("type");
        if (!type) fail(file, n.line, &o, {}, {}, "component has no \"type\"");
        if (type->kind != Kind::String || type->text.empty())
            fail(file, type->line, &o, {}, {}, "\"type\": expected a class name" + got(*type));
        const ClassInfo* info = Registry::find(type->text);
        if (!info) fail(file, type->line, &o, {}, {}, "unknown class \"" + type->text + "\"");
        // Components that came with a prefab count as well, so an instance cannot add a second
        // one.
        if (info->singlePerObject)
            for (auto& c : o.components())
                if (c->alive() && c->classInfo() == info)
                    fail(file, n.line, &o, info->name, {},
                         "only one " + info->name + " is allowed on an object");
        Component* c = scene_->addComponent(o, *info);
        if (!c) fail(file, n.line, &o, info->name, {}, "cannot be added");
        // Later steps hold the index, not a pointer, because built_ may move its elements as it
        // grows.
        size_t index = built_.size();
        built_.push_back({c, info, &n, &file, {}});
        builtIndex_[c] = index;
        // Fields are set in file order. "type" was used above and is not a field.
        for (const Node& m : n.items)
            if (m.key != "type") setField(index, o, m.key, m, tilde, file);
    }

    // Writes a plain value at once and queues a reference. Overrides come through here after the
    // prefab's own values, so in both cases the last value written wins.
    void setField(size_t index, GameObject& o, const std::string& name, const Node& v,
                  GameObject* tilde, const std::string& file) {
        Built& b = built_[index];
        const std::string& cls = b.info->name;
        const FieldInfo* f = b.info->field(name);
        if (!f) {
            // A behaviour may be stored switched off (it still wakes, but does not run).
            auto* behaviour = dynamic_cast<Behaviour*>(b.component);
            // Reached only if the class has no field called "enabled" itself.
            if (name == "enabled" && behaviour) {
                if (v.kind != Kind::Bool)
                    fail(file, v.line, &o, cls, name, "expected true or false" + got(v));
                behaviour->setEnabled(v.boolean);
                return;
            }
            fail(file, v.line, &o, cls, name, "unknown field");
        }
        if (f->isStatic)
            fail(file, v.line, &o, cls, name, "class-wide value; scene files do not store it");
        sceneio::ValueError err;
        if (sceneio::IsReference(*f)) {
            // The shape can be judged before the objects exist, so a malformed reference is
            // reported here and a path that leads nowhere later.
            if (!sceneio::CheckReferenceShape(*f, v, err))
                fail(file, err.line, &o, cls, name, err.what);
            // An override replaces the queued entry, so a field has at most one. The tilde and
            // file change with it: if the prefab says "~/A" and the override "~/B", just "~/B" is
            // looked up, from the overriding file's "~". The replaced path is not resolved at all.
            for (Ref& r : b.refs)
                if (r.field == f) {
                    r = {f, &v, tilde, &file};
                    return;
                }
            b.refs.push_back({f, &v, tilde, &file});
            return;
        }
        if (!sceneio::WriteValue(f->address(b.component), *f, v, {}, err))
            fail(file, err.line, &o, cls, name, err.what);
    }

    // "<path inside the prefab>:<Component>.<field>" or "<path>:<object property>".
    void applyOverride(GameObject& root, const Node& m, GameObject* tilde, const std::string& file,
                       const std::string& prefab) {
        const std::string& key = m.key;
        std::string quoted = "override \"" + key + "\": ";
        // Split at the last ':', so object names may contain colons. "Arm/Hand:AudioSource.volume"
        // gives the path "Arm/Hand", the class "AudioSource" and the field "volume"; ":active" has
        // an empty path and means the prefab's root.
        size_t colon = key.rfind(':');
        if (colon == std::string::npos)
            fail(file, m.line, &root, {}, {}, quoted + "expected \"<path>:<Component>.<field>\"");
        std::string path = key.substr(0, colon), rest = key.substr(colon + 1);
        GameObject* target = &root;
        if (!path.empty()) {
            std::string what;
            target = walk(root, path, what);
            if (!target)
                fail(file, m.line, &root, {}, {},
                     quoted + "unknown override target \"" + path + "\" in prefab \"" + prefab +
                         "\"" + (what.empty() ? "" : " (" + what + ")"));
        }
        // Without a dot the rest is an object property; with one, the first dot separates class
        // and field.
        size_t dot = rest.find('.');
        if (dot == std::string::npos) {
            if (!isObjectProperty(rest))
                fail(file, m.line, target, {}, {},
                     quoted + "unknown object property \"" + rest + "\"");
            applyProperty(*target, rest, m, file);
            return;
        }
        std::string cls = rest.substr(0, dot), field = rest.substr(dot + 1);
        if (cls.empty() || field.empty())
            fail(file, m.line, &root, {}, {}, quoted + "expected \"<path>:<Component>.<field>\"");
        // With several components of the class, the first living one is taken.
        for (auto& c : target->components())
            if (c->alive() && c->className() == cls) {
                setField(builtIndex_.at(c.get()), *target, field, m, tilde, file);
                return;
            }
        fail(file, m.line, target, {}, {}, quoted + "the object has no " + cls);
    }

    // Reads and checks a prefab once per load, and later instances share the tree. `file`, `line`
    // and `parent` describe the place of use: a prefab that cannot be found or read is reported
    // there, while mistakes inside it are reported against its own file.
    const Source& prefabSource(const std::string& name, const std::string& file, int line,
                               GameObject* parent) {
        auto it = prefabs_.find(name);
        if (it != prefabs_.end()) return *it->second;
        std::string text, prefabFile, error;
        if (!loader_.readPrefab(name, text, prefabFile, error))
            fail(file, line, parent, {}, {},
                 error.empty() ? "unknown prefab \"" + name + "\"" : error);
        const Source& src = parse(text, prefabFile);
        const Node& root = src.root;
        if (root.kind != Kind::Object)
            fail(src.file, root.line, nullptr, {}, {},
                 "expected an object with \"prefab\" and \"root\"" + got(root));
        for (const Node& m : root.items)
            if (m.key != "prefab" && m.key != "root")
                fail(src.file, m.line, nullptr, {}, {}, "unknown key \"" + m.key + "\"");
        // The name inside the file must equal the one asked for, which catches a file that was
        // copied or renamed without being edited.
        const Node* named = root.find("prefab");
        if (!named) fail(src.file, root.line, nullptr, {}, {}, "missing \"prefab\" name");
        if (named->kind != Kind::String || named->text != name)
            fail(src.file, named->line, nullptr, {}, {},
                 "\"prefab\": expected \"" + name + "\"" + got(*named));
        const Node* body = root.find("root");
        if (!body) fail(src.file, root.line, nullptr, {}, {}, "missing \"root\" object");
        if (body->kind != Kind::Object)
            fail(src.file, body->line, nullptr, {}, {},
                 "\"root\": expected an object" + got(*body));
        // Stored after the checks, so a cached entry is known to have a "root" object.
        prefabs_[name] = &src;
        return src;
    }

    // Down from `from` by child names; null with `what` when nothing or more than one match.
    static GameObject* walk(GameObject& from, std::string_view path, std::string& what) {
        GameObject* at = &from;
        size_t start = 0;
        // For "A/B" start goes 0, 2, 4 and the loop ends past the length 3. The <= lets a trailing
        // slash, as in "A/", produce one last empty part; object names are not empty, so that
        // matches nothing and the path is refused.
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            std::string_view part = path.substr(start, end - start);
            GameObject* next = nullptr;
            int matches = 0;
            // Looks at all children instead of stopping at the first match, so that an ambiguous
            // name is noticed and can be reported with its count.
            for (Transform* t : at->transform().children())
                if (t->gameObject().alive() && t->gameObject().name == part) {
                    if (!next) next = &t->gameObject();
                    ++matches;
                }
            if (matches == 0) return nullptr;
            if (matches > 1) {
                what = std::to_string(matches) + " objects named \"" + std::string(part) +
                       "\" under \"" + at->path() + "\"";
                return nullptr;
            }
            at = next;
            start = end + 1;
        }
        return at;
    }

    // Accepts "~" itself, "~/..." walked down from it, and a path that begins with a top-level
    // object's name. A detail from walk, or from a repeated top-level name, means ambiguity and
    // replaces the plain "no object" message.
    GameObject* resolvePath(const std::string& path, GameObject* tilde, std::string& what) {
        std::string detail;
        if (path == "~") return tilde;
        if (path.rfind("~/", 0) == 0) {
            if (GameObject* o = walk(*tilde, std::string_view(path).substr(2), detail)) return o;
            what = "no object \"" + path + "\" under \"" + tilde->path() + "\"";
        } else {
            size_t slash = path.find('/');
            // Without a slash the count is npos, so the whole path is the top-level name.
            std::string_view top = std::string_view(path).substr(0, slash);
            auto it = topLevel_.find(top);
            if (it != topLevel_.end() && it->second.size() > 1) {
                detail = std::to_string(it->second.size()) + " top-level objects named \"" +
                         std::string(top) + "\"";
            } else if (it != topLevel_.end()) {
                GameObject* o = it->second.front();
                if (slash == std::string::npos) return o;
                if ((o = walk(*o, std::string_view(path).substr(slash + 1), detail))) return o;
            }
            what = "no object \"" + path + "\"";
        }
        if (!detail.empty()) what = "object path \"" + path + "\" is ambiguous: " + detail;
        return nullptr;
    }

    void resolveReferences() {
        // The keys are views of the objects' own names, so no object may be renamed or destroyed
        // from here until the lookups are done.
        for (GameObject* o : scene_->objects())
            if (!o->transform().parent()) topLevel_[o->name].push_back(o);
        for (Built& b : built_) {
            GameObject& o = b.component->gameObject();
            // Goes over the class's fields and not over the queued values, because a required
            // reference that was left out has no queue entry to notice.
            for (const FieldInfo& f : b.info->fields) {
                if (!sceneio::IsReference(f) || f.isStatic) continue;
                const Ref* ref = nullptr;
                for (const Ref& r : b.refs)
                    if (r.field == &f) ref = &r;
                // Optional fields, lists and events may be absent. Another missing reference is
                // reported at the component's own line, as there is no value to point to.
                if (!ref) {
                    if (!f.optional && !f.list && f.type != FieldType::Event)
                        fail(*b.file, b.node->line, &o, b.info->name, f.name,
                             "required reference is missing");
                    continue;
                }
                sceneio::ValueContext ctx;
                GameObject* tilde = ref->tilde;
                // The tilde is captured per reference, since two fields of one component can come
                // from different files.
                ctx.findObject = [this, tilde](const std::string& path, std::string& what) {
                    return resolvePath(path, tilde, what);
                };
                sceneio::ValueError err;
                if (!sceneio::WriteValue(f.address(b.component), f, *ref->value, ctx, err))
                    fail(*ref->file, err.line, &o, b.info->name, f.name, err.what);
            }
        }
    }

    // Each class's own content test, once every value and reference is in place.
    void runChecks() {
        for (Built& b : built_) {
            if (!b.info->check) continue;
            // An empty text means that the component passed. The first complaint ends the load.
            std::string what = b.info->check(b.component);
            if (!what.empty())
                fail(*b.file, b.node->line, &b.component->gameObject(), b.info->name, {}, what);
        }
    }

    const SceneLoader& loader_;
    std::unique_ptr<Scene> scene_;
    // Owns the parsed files; Built, Ref and prefabs_ hold plain pointers into them.
    std::vector<std::unique_ptr<Source>> sources_;
    std::map<std::string, const Source*, std::less<>> prefabs_;
    std::vector<std::string> stack_;  // prefabs being expanded, outermost first
    // In creation order, which is also the order in which references are resolved and checks run.
    std::vector<Built> built_;
    // Leads from a component back to its built_ entry, so an override can change what is queued
    // for it.
    std::unordered_map<const Component*, size_t> builtIndex_;
    // Filled at the start of resolveReferences. A name maps to a list so that repeated names can
    // be reported as ambiguous.
    std::unordered_map<std::string_view, std::vector<GameObject*>> topLevel_;
    size_t objectCount_ = 0;
};

// Trailing slashes are dropped because paths are made by appending "/..." and displayName compares
// prefixes. A lone "/" is kept.
SceneLoader::SceneLoader(std::string contentDir) : contentDir_(std::move(contentDir)) {
    while (contentDir_.size() > 1 && contentDir_.back() == '/') contentDir_.pop_back();
}

// Adding a name again replaces its text. The text is not parsed until a scene uses the prefab.
void SceneLoader::addPrefab(std::string name, std::string json) {
    memoryPrefabs_[std::move(name)] = std::move(json);
}

bool SceneLoader::readPrefab(const std::string& name, std::string& text, std::string& file,
                             std::string& error) const {
    auto it = memoryPrefabs_.find(name);
    if (it != memoryPrefabs_.end()) {
        text = it->second;
        file = "prefabs/" + name + ".json";
        return true;
    }
    if (contentDir_.empty()) return false;
    std::string path = contentDir_ + "/prefabs/" + name + ".json";
    file = displayName(path);
    std::string why;
    if (ReadWholeFile(path, text, &why)) return true;
    // Missing is for the caller to name; anything else there is this file's fault.
    if (!why.empty()) error = file + ": cannot read file (" + why + ")";
    return false;
}

// Shortens a path inside the content folder to start at that folder's name: with
// "/data/game/content", the file "/data/game/content/scenes/a.json" is shown as
// "content/scenes/a.json". The test for '/' keeps "content2/a.json" from counting as inside
// "content". Other paths are returned unchanged.
std::string SceneLoader::displayName(const std::string& path) const {
    if (contentDir_.empty() || path.compare(0, contentDir_.size(), contentDir_) != 0 ||
        path.size() <= contentDir_.size() || path[contentDir_.size()] != '/')
        return path;
    size_t slash = contentDir_.rfind('/');
    std::string base = slash == std::string::npos ? contentDir_ : contentDir_.substr(slash + 1);
    // A folder given as "." has no useful name, so "./scenes/a.json" is shown as "scenes/a.json".
    if (base.empty() || base == "." || base == "..") return path.substr(contentDir_.size() + 1);
    return base + path.substr(contentDir_.size());
}

std::unique_ptr<Scene> SceneLoader::loadFile(const std::string& path, std::string& error) const {
    std::string text, why;
    if (!ReadWholeFile(path, text, &why)) {
        error = displayName(path) + ": cannot read file" + (why.empty() ? "" : " (" + why + ")");
        return nullptr;
    }
    return loadText(text, displayName(path), error);
}

std::unique_ptr<Scene> SceneLoader::loadText(std::string_view json, const std::string& fileName,
                                             std::string& error) const {
    // The state of a load lives in this local, so one loader can load many scenes one after
    // another.
    SceneBuild build(*this);
    return build.run(json, fileName, error);
}

std::unique_ptr<Scene> LoadSceneFromString(std::string_view json, std::string& error) {
    SceneLoader loader;
    // "<string>" stands where messages would name a file.
    return loader.loadText(json, "<string>", error);
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string* why) {
    std::string reason;
    if (ReadRegularFile(path, text, reason) == FileRead::Read) return true;
    if (why) *why = reason;
    return false;
}

}  // namespace pf
