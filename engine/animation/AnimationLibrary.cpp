#include "engine/animation/AnimationLibrary.h"

#include <map>

#include "engine/core/Content.h"
#include "platform/content.h"

namespace pf::anim {

namespace {

template <class T>
using Cache = std::map<std::string, std::pair<std::shared_ptr<const T>, std::string>>;

struct Library {
    std::string root;  // the content folder the caches were filled from
    Cache<Controller> controllers;
    Cache<Clip> clips;
};

Library& library() {
    static Library l;
    if (l.root != contentRoot()) {
        l.root = contentRoot();
        l.controllers.clear();
        l.clips.clear();
    }
    return l;
}

// Content names are plain file names: a scene names a file of this folder, nothing else.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

bool read(const std::string& kind, const std::string& name, const std::string& file,
          std::string& body, std::string& error) {
    if (!plainName(name)) {
        error = "bad " + kind + " name \"" + name + "\"";
        return false;
    }
    std::string why;
    if (!Content::ReadText("animations/" + file, body, why)) {
        error = "no file " + file + " (" + why + ")";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<const Clip> LoadClip(const std::string& name, std::string& error) {
    Library& l = library();
    if (auto it = l.clips.find(name); it != l.clips.end()) {
        error = it->second.second;
        return it->second.first;
    }
    std::shared_ptr<const Clip> clip;
    std::string file = name + ".clip.json";
    std::string body;
    error.clear();
    if (read("clip", name, file, body, error) && (clip = ParseClip(body, file, error)) &&
        clip->name != name)
        error = file + ": holds clip \"" + clip->name + "\", not \"" + name + "\"";
    if (!error.empty()) clip = nullptr;
    l.clips[name] = {clip, error};
    return clip;
}

std::shared_ptr<const Controller> LoadController(const std::string& name, std::string& error) {
    Library& l = library();
    if (auto it = l.controllers.find(name); it != l.controllers.end()) {
        error = it->second.second;
        return it->second.first;
    }
    std::shared_ptr<const Controller> c;
    std::string file = name + ".controller.json";
    std::string body;
    error.clear();
    if (read("controller", name, file, body, error))
        c = ParseController(body, file, LoadClip, error);
    if (!error.empty()) c = nullptr;
    l.controllers[name] = {c, error};
    return c;
}

void ClearAnimationCache() {
    Library& l = library();
    l.controllers.clear();
    l.clips.clear();
}

}  // namespace pf::anim
