/*
 * Indexes the scene files under the content folder by the name written inside them and loads
 * scenes by that name. scan() must succeed first: it fills the folder, the sorted names and the
 * name-to-file map that the other methods read. Loading goes through a new SceneLoader per call
 * and reads the file again, so edits to a known file take effect without another scan, while new
 * files do not.
 */
#include "engine/scene_io/SceneCatalog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/scene_io/Json.h"
#include "engine/scene_io/SceneLoader.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

// A content file's JSON; on failure `error` is "<shown>: <unreadable>" or names the line.
bool readJson(const std::string& path, const std::string& shown, const char* unreadable,
              json::Node& root, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        error = shown + ": " + unreadable;
        return false;
    }
    json::ParseError pe;
    if (json::Parse(text, root, pe)) return true;
    error = shown + ":" + std::to_string(pe.line) + ": " + pe.what;
    return false;
}

}  // namespace

bool SceneCatalog::scan(const std::string& contentDir, std::string& error) {
    SceneLoader loader(contentDir);
    // Taken back from the loader because it strips trailing slashes, so "content/" leads to
    // "content/scenes".
    contentDir_ = loader.contentDir();
    // A rescan starts from nothing. If it fails part way, the catalogue holds just the scenes read
    // up to then, with names_ still unsorted.
    names_.clear();
    files_.clear();
    std::string folder = contentDir_ + "/scenes";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = loader.displayName(folder) + ": no scenes folder";
        return false;
    }
    std::vector<std::string> paths;
    // The error_code forms report failure without throwing. A failed open or step leaves ec set,
    // which ends the loop and is reported below.
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            paths.push_back(it->path().generic_string());
    if (ec) {
        error = loader.displayName(folder) + ": cannot list: " + ec.message();
        return false;
    }
    // Directory order differs between machines; scan in path order so errors read the same.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        std::string shown = loader.displayName(path);
        json::Node root;
        if (!readJson(path, shown, "cannot read file", root, error)) return false;
        const json::Node* name = root.find("scene");
        if (!name || name->kind != json::Node::Kind::String || name->text.empty()) {
            error = shown + ":" + std::to_string(name ? name->line : root.line) +
                    ": missing \"scene\" name";
            return false;
        }
        // emplace keeps the existing entry, so `at` leads to the file that took the name first. If
        // a.json and b.json both say "Intro", the error points into b.json and names a.json.
        auto [at, fresh] = files_.emplace(name->text, path);
        if (!fresh) {
            error = shown + ":" + std::to_string(name->line) + ": scene \"" + name->text +
                    "\" is also defined in " + loader.displayName(at->second);
            return false;
        }
        names_.push_back(name->text);
    }
    // They were collected in path order, which need not be name order.
    std::sort(names_.begin(), names_.end());
    return true;
}

std::string SceneCatalog::fileOf(const std::string& name) const {
    auto it = files_.find(name);
    return it == files_.end() ? std::string() : it->second;
}

std::unique_ptr<Scene> SceneCatalog::load(const std::string& name, std::string& error) const {
    auto it = files_.find(name);
    if (it == files_.end()) {
        error = "no scene \"" + name + "\" in " +
                SceneLoader(contentDir_).displayName(contentDir_ + "/scenes");
        return nullptr;
    }
    SceneLoader loader(contentDir_);
    // A null scene falls through to the return with the loader's own error.
    std::unique_ptr<Scene> scene = loader.loadFile(it->second, error);
    if (scene && scene->name() != name) {
        // The file was edited since the scan; loading it under the old name would mislead.
        error = loader.displayName(it->second) + ": now names scene \"" + scene->name() +
                "\", not \"" + name + "\"";
        return nullptr;
    }
    return scene;
}

// order is emptied at the start and again by fail(), so a false return leaves no partial list
// behind. Entries are checked in file order and the first bad one ends the reading.
bool SceneCatalog::readStory(std::vector<std::string>& order, std::string& error) const {
    order.clear();
    SceneLoader loader(contentDir_);
    const std::string path = contentDir_ + "/story.json";
    const std::string shown = loader.displayName(path);
    json::Node root;
    if (!readJson(path, shown, "cannot read the story's scene list", root, error)) return false;
    // Returns false so that a check can report and leave in one statement.
    auto fail = [&](int line, const std::string& why) {
        error = shown + ":" + std::to_string(line) + ": " + why;
        order.clear();
        return false;
    };
    if (root.kind != json::Node::Kind::Object) return fail(root.line, "not a JSON object");
    for (const json::Node& member : root.items)
        if (member.key != "story") return fail(member.line, "unknown key \"" + member.key + "\"");
    const json::Node* story = root.find("story");
    if (!story || story->kind != json::Node::Kind::Array)
        return fail(story ? story->line : root.line, "\"story\" must be a list of scene names");
    for (const json::Node& name : story->items) {
        if (name.kind != json::Node::Kind::String || name.text.empty())
            return fail(name.line, "a scene name must be a text, not " + json::Describe(name));
        if (std::find(order.begin(), order.end(), name.text) != order.end())
            return fail(name.line, "scene \"" + name.text + "\" is listed twice");
        // Tests against the last scan's map; before a scan, the first name listed would be refused
        // here.
        if (!files_.count(name.text))
            return fail(name.line, "scene \"" + name.text + "\" has no scene file in " +
                                       loader.displayName(contentDir_ + "/scenes"));
        order.push_back(name.text);
    }
    if (order.empty()) return fail(story->line, "the story lists no scene");
    return true;
}

void SceneCatalog::install(Engine& engine) const {
    // The factory owns a copy, so it keeps working after this catalogue is destroyed. For the same
    // reason a later scan() does not reach the Engine until install() is called again.
    SceneCatalog copy = *this;
    engine.setSceneFactory(names_, [copy](const std::string& name, std::string& error) {
        return copy.load(name, error);
    });
}

}  // namespace pf
