/*
 * Loads animation clips and controllers by name from the content folder and hands out one shared,
 * read-only copy of each. Both loaders go through one template that looks in a cache first, then
 * checks the name, reads the text and parses it. Parsing a controller calls back into the clip
 * loader, so its clips land in the clip cache. The caches belong to one content folder and empty
 * when that folder changes.
 */
#include "engine/animation/AnimationLibrary.h"

#include <map>

#include "engine/core/Content.h"
#include "engine/core/ProcessState.h"
#include "platform/content.h"

namespace pf::anim {

namespace {

// Name to parsed result and error text; a failed load is kept as null with its error.
template <class T>
using Cache = std::map<std::string, std::pair<std::shared_ptr<const T>, std::string>>;

struct Library {
    std::string root;  // the content folder the caches were filled from
    Cache<Controller> controllers;
    Cache<Clip> clips;
};

Library& cache() {
    static Library l;
    return l;
}
PF_PROCESS_RESET([] { cache() = Library{}; });

// Go through this, not cache(), so that entries from a previous content folder are never served.
Library& library() {
    Library& l = cache();
    if (l.root != contentRoot()) {
        l.root = contentRoot();
        l.controllers.clear();
        l.clips.clear();
    }
    return l;
}

// Content names are plain file names: a scene names a file of this folder, nothing else.
bool plainName(const std::string& name) {
    // Rejecting separators and a leading dot keeps "../x" from reaching files outside the folder.
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

// The cached file `name` + `suffix` of the animations folder, parsed by `parse` on first use.
template <class T, class Parse>
std::shared_ptr<const T> load(Cache<T>& cache, const char* kind, const std::string& name,
                              const char* suffix, std::string& error, Parse&& parse) {
    if (auto it = cache.find(name); it != cache.end()) {
        error = it->second.second;
        return it->second.first;
    }
    std::shared_ptr<const T> made;
    std::string file = name + suffix;
    std::string body, why;
    error.clear();
    if (!plainName(name))
        error = std::string("bad ") + kind + " name \"" + name + "\"";
    else if (!Content::ReadText("animations/" + file, body, why))
        error = "no file " + file + " (" + why + ")";
    else
        made = parse(body, file, error);
    // A parser may return an object and still report an error; the error wins, so callers never
    // get a half-valid result.
    if (!error.empty()) made = nullptr;
    cache[name] = {made, error};
    return made;
}

}  // namespace

std::shared_ptr<const Clip> LoadClip(const std::string& name, std::string& error) {
    return load(library().clips, "clip", name, ".clip.json", error,
                [&](const std::string& body, const std::string& file, std::string& why) {
                    // The name inside the file must match the file name, or the load fails.
                    auto clip = ParseClip(body, file, why);
                    if (clip && clip->name != name)
                        why = file + ": holds clip \"" + clip->name + "\", not \"" + name + "\"";
                    return clip;
                });
}

std::shared_ptr<const Controller> LoadController(const std::string& name, std::string& error) {
    return load(library().controllers, "controller", name, ".controller.json", error,
                [](const std::string& body, const std::string& file, std::string& why) {
                    return ParseController(body, file, LoadClip, why);
                });
}

void ClearAnimationCache() {
    Library& l = library();
    l.controllers.clear();
    l.clips.clear();
}

}  // namespace pf::anim
