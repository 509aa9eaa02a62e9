#include "engine/animation/AnimationLibrary.h"

#include <fstream>
#include <map>
#include <sstream>

namespace pf::anim {

namespace {

struct Library {
    std::string folder = "content/animations";
    std::map<std::string, std::pair<std::shared_ptr<const Controller>, std::string>> controllers;
    std::map<std::string, std::pair<std::shared_ptr<const Clip>, std::string>> clips;
};

Library& library() {
    static Library l;
    return l;
}

// Content names are plain file names: no folders, so a scene cannot point outside the folder.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace

void SetAnimationFolder(std::string folder) {
    Library& l = library();
    if (folder == l.folder) return;
    l.folder = std::move(folder);
    l.controllers.clear();
    l.clips.clear();
}

const std::string& AnimationFolder() { return library().folder; }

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
    if (!plainName(name))
        error = "bad clip name \"" + name + "\"";
    else if (!readFile(l.folder + "/" + file, body))
        error = "no file " + file + " in " + l.folder;
    else if ((clip = ParseClip(body, file, error)) && clip->name != name)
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
    if (!plainName(name)) {
        error = "bad controller name \"" + name + "\"";
    } else if (!readFile(l.folder + "/" + file, body)) {
        error = "no file " + file + " in " + l.folder;
    } else {
        c = ParseController(body, file, LoadClip, error);
        if (!c && error.empty()) error = file + ": cannot be read";
    }
    if (!error.empty()) c = nullptr;
    l.controllers[name] = {c, error};
    return c;
}

void ClearAnimationCache() {
    library().controllers.clear();
    library().clips.clear();
}

}  // namespace pf::anim
