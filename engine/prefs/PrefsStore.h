// The preference store behind PlayerPrefs: values in memory, one small JSON file on disk.
// The file is one flat object of keys; floats are JSON numbers with a fraction, integers
// whole numbers, texts strings. Other flat values (true, null) are kept and saved again but
// read as the fallback asked for; a list or object under a key is dropped at load.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class PrefsStore {
  public:
    // The one size limit of a preference file, for reading it and for saving it: nobody's
    // preferences are megabytes, so a file that big is not ours. A file that loads can be
    // saved again as it was.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // Replaces the values with those of a preference file's text; on failure the store is
    // empty and `error` says why. Keys holding a list or an object are left out and named in
    // `dropped`, however deep they go.
    bool parse(std::string_view text, std::string& error,
               std::vector<std::string>* dropped = nullptr);
    // The file's text, keys sorted: indented, or on one line when that would not fit in
    // kMaxFileBytes (which may still be too long for a store grown past it).
    std::string serialize() const;

    float getFloat(std::string_view key, float fallback) const;
    int getInt(std::string_view key, int fallback) const;
    std::string getString(std::string_view key, std::string_view fallback) const;
    bool setFloat(std::string_view key, float value);  // false for NaN and infinities
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    bool has(std::string_view key) const;
    void remove(std::string_view key);
    void clear();
    size_t size() const { return values_.size(); }
    // Counts the changes, so a reader of some keys can tell when to read them again.
    unsigned long revision() const { return revision_; }

  private:
    const nlohmann::json* find(std::string_view key) const;
    nlohmann::json values_ = nlohmann::json::object();
    unsigned long revision_ = 0;
};

namespace Prefs {
// Where a game keeps its preferences: $XDG_CONFIG_HOME/<game>/prefs.json, else
// ~/.config/<game>/prefs.json; empty when neither variable is set.
std::string defaultPath(std::string_view game = "HollowShift");
// Loads PlayerPrefs from `file` and saves there from now on (the runner's --prefs FILE, or
// defaultPath()). A missing file is an empty store. A corrupt or truncated one is moved
// aside to "<file>.corrupt" (or .corrupt.1 ... .corrupt.9), reported once in the log, and
// the store starts empty. A path that is not a regular file (a folder, a device, a pipe) or
// cannot be read is refused: reported, nothing moved, the store stays in memory only and
// `refusal` (when given) holds the reported line. Stale temp files of killed saves are
// removed. False when the file could not be used as it was.
bool open(const std::string& file, std::string* refusal = nullptr);
// Back to an empty store kept in memory only; Save() then reports false.
void close();
const std::string& file();
PrefsStore& store();
// The atomic save behind PlayerPrefs::Save: temp file, fsync, rename, fsync of the folder.
// Refuses to replace anything but a regular file, and to write text the loader would refuse.
// A symbolic link is saved through: the file it names is replaced and the link stays. The
// file keeps its permissions; a new one is made readable by its owner only.
bool save(const PrefsStore& store, const std::string& file, std::string& error);
// Why the last PlayerPrefs::Save of the open file failed; empty when it worked or none was made.
std::string& lastSaveError();
// Called after each save that replaced the file (the browser copies it to lasting storage
// then); an empty function ends it.
void setAfterSave(std::function<void(const std::string& file)> hook);
}  // namespace Prefs

namespace PrefsTesting {
// Called after the temp file is written and flushed, before it replaces the old file.
void setBeforeRename(std::function<void()> hook);
}  // namespace PrefsTesting

}  // namespace pf
