#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"

namespace pf {

using nlohmann::json;

namespace {

// Reads the file's top-level object and keeps only flat values. Anything nested under a key
// is skipped without being built (a value thousands of brackets deep costs nothing) and
// the key is reported as dropped.
class FlatReader : public nlohmann::json_sax<json> {
  public:
    FlatReader(json& out, std::vector<std::string>& dropped) : out_(out), dropped_(dropped) {}

    bool null() override { return scalar(nullptr); }
    bool boolean(bool v) override { return scalar(v); }
    bool number_integer(number_integer_t v) override { return scalar(v); }
    bool number_unsigned(number_unsigned_t v) override { return scalar(v); }
    bool number_float(number_float_t v, const string_t&) override { return scalar(v); }
    bool string(string_t& v) override { return scalar(std::move(v)); }
    bool binary(binary_t&) override { return notAnObject(); }
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = std::move(k);
        return true;
    }
    bool start_object(std::size_t) override { return open(); }
    bool start_array(std::size_t) override { return depth_ == 0 ? notAnObject() : open(); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t byte, const std::string&,
                     const nlohmann::detail::exception&) override {
        error = "not valid JSON at byte " + std::to_string(byte);
        return false;
    }

    std::string error;

  private:
    template <class V>
    bool scalar(V&& v) {
        if (depth_ == 0) return notAnObject();
        if (depth_ == 1) {
            // A key given again with a flat value is not lost after all.
            std::erase(dropped_, key_);
            out_[key_] = std::forward<V>(v);
        }
        return true;
    }
    bool open() {
        if (depth_ == 1) {
            // The last value of a key wins, as it would for a flat one.
            out_.erase(key_);
            if (std::find(dropped_.begin(), dropped_.end(), key_) == dropped_.end())
                dropped_.push_back(key_);
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    bool notAnObject() {
        error = "not a JSON object of keys";
        return false;
    }

    json& out_;
    std::vector<std::string>& dropped_;
    std::string key_;
    size_t depth_ = 0;
};

}  // namespace

bool PrefsStore::parse(std::string_view text, std::string& error,
                       std::vector<std::string>* dropped) {
    ++revision_;
    values_ = json::object();
    std::vector<std::string> droppedHere;
    if (text.size() > PrefsStore::kMaxFileBytes) {
        error = "larger than " + std::to_string(PrefsStore::kMaxFileBytes) + " bytes";
        return false;
    }
    json parsed = json::object();
    FlatReader reader(parsed, droppedHere);
    if (!json::sax_parse(text.begin(), text.end(), &reader)) {
        error = reader.error.empty() ? "not valid JSON" : reader.error;
        return false;
    }
    values_ = std::move(parsed);
    // Written out again a file can grow (1e5 becomes 100000.0): what loads must also save.
    if (serialize().size() > PrefsStore::kMaxFileBytes) {
        values_ = json::object();
        error = "larger than " + std::to_string(PrefsStore::kMaxFileBytes) + " bytes once saved";
        return false;
    }
    if (dropped) *dropped = std::move(droppedHere);
    return true;
}

std::string PrefsStore::serialize() const {
    // Text that is not valid UTF-8 must not make the save throw; it is kept with U+FFFD.
    std::string text = values_.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (text.size() <= PrefsStore::kMaxFileBytes) return text;
    return values_.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

const json* PrefsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

float PrefsStore::getFloat(std::string_view key, float fallback) const {
    const json* v = find(key);
    if (!v || !v->is_number_float()) return fallback;
    double d = v->get<double>();
    return std::isfinite(d) && std::abs(d) <= 3.4028234663852886e38 ? float(d) : fallback;
}

int PrefsStore::getInt(std::string_view key, int fallback) const {
    const json* v = find(key);
    if (!v || !v->is_number_integer()) return fallback;
    if (v->is_number_unsigned()) {
        uint64_t u = v->get<uint64_t>();
        return u <= uint64_t(INT_MAX) ? int(u) : fallback;
    }
    int64_t i = v->get<int64_t>();
    return i >= INT_MIN && i <= INT_MAX ? int(i) : fallback;
}

std::string PrefsStore::getString(std::string_view key, std::string_view fallback) const {
    const json* v = find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

bool PrefsStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) return false;
    ++revision_;
    values_[std::string(key)] = double(value);
    return true;
}

void PrefsStore::setInt(std::string_view key, int value) {
    ++revision_;
    values_[std::string(key)] = value;
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
    ++revision_;
    values_[std::string(key)] = std::string(value);
}

bool PrefsStore::has(std::string_view key) const { return find(key) != nullptr; }

void PrefsStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    ++revision_;
    values_.erase(it);
}

void PrefsStore::clear() {
    ++revision_;
    values_ = json::object();
}

// ---- the file ----

namespace {

struct State {
    PrefsStore store;
    std::string file;
    std::string saveError;  // why the last save failed; empty after one that worked
    std::function<void()> beforeRename;
    std::function<void(const std::string&)> afterSave;
};

State& state() {
    static State s;
    return s;
}

void report(LogLevel level, const std::string& line) {
    if (Engine* e = Engine::currentOrNull())
        e->log().write(level, line);
    else
        std::fprintf(stderr, "%s%s\n",
                     level == LogLevel::Error ? "error: " : "warning: ", line.c_str());
}

std::string errnoText() { return std::strerror(errno); }

// Writes all of `text` to `fd`, riding out short writes and signals.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::string backupName(const std::string& file) {
    namespace fs = std::filesystem;
    std::string name = file + ".corrupt";
    for (int i = 1; i <= 9 && fs::exists(name); ++i) name = file + ".corrupt." + std::to_string(i);
    return name;  // all ten taken: the newest replaces the last
}

}  // namespace

std::string Prefs::defaultPath(std::string_view game) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // The XDG rules ignore a relative value.
    if (xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return (base / std::string(game) / "prefs.json").string();
}

namespace {

// A save killed between writing its temp file and the rename leaves "<file>.tmp.<pid>"
// behind. One whose writer is gone, or that has sat there longer than any save takes, is
// litter; a copy of the game saving right now keeps its own.
void removeStaleTemps(const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path target(file);
    const std::string prefix = target.filename().string() + ".tmp.";
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const pid_t writer = pid_t(std::stol(digits));
        const bool writerGone =
            writer == ::getpid() || (writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH);
        const bool old = std::time(nullptr) - st.st_mtime > 60;
        if (writerGone || old) ::unlink(it->path().c_str());
    }
}

}  // namespace

namespace {

// A player who keeps the file elsewhere and links it here wants that file saved, not the link
// replaced by a copy: follows links (relative ones from the link's folder) to the file named.
std::string throughLinks(const std::string& file) {
    namespace fs = std::filesystem;
    fs::path p(file);
    for (int hops = 0; hops < 40; ++hops) {  // a loop of links ends as the system's would
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

}  // namespace

bool Prefs::open(const std::string& file, std::string* refusal) {
    State& s = state();
    s.file.clear();
    s.store.clear();
    s.saveError.clear();
    if (refusal) refusal->clear();
    // Refuses the path: nothing read, nothing moved, and no save will write there.
    auto refuse = [&](const std::string& why) {
        const std::string line =
            "[prefs] cannot use " + file + ": " + why + "; preferences are kept in memory only";
        report(LogLevel::Error, line);
        if (refusal) *refusal = line;
        return false;
    };
    // Non-blocking, so a pipe cannot hold the start-up; only a regular file is then read.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Nothing there yet (a folder on the way may be missing too): a first run.
        if (errno != ENOENT && errno != ENOTDIR) return refuse(errnoText());
        removeStaleTemps(throughLinks(file));
        s.file = file;
        return true;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(KindOfFile(st.st_mode));
    }
    std::string text, readError;
    char buf[4096];
    while (text.size() <= PrefsStore::kMaxFileBytes) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = errnoText();
        if (n <= 0) break;
        text.append(buf, size_t(n));
    }
    ::close(fd);
    if (!readError.empty()) return refuse(readError);
    removeStaleTemps(throughLinks(file));
    s.file = file;
    std::string why;
    std::vector<std::string> dropped;
    if (s.store.parse(text, why, &dropped)) {
        for (const std::string& key : dropped)
            report(LogLevel::Warning, "[prefs] " + file + ": \"" + key +
                                          "\" holds a list or an object, not a value; dropped");
        return true;
    }
    // Move aside only the file we read: if the path now names something else, leave it.
    struct stat now {};
    std::string backup = backupName(file);
    std::error_code ec;
    if (::stat(file.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
        std::filesystem::rename(file, backup, ec);
    else
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    report(LogLevel::Warning,
           "[prefs] " + file + " is unreadable (" + why + "); " +
               (ec ? "could not keep it aside (" + ec.message() + ")" : "kept as " + backup) +
               "; starting with empty preferences");
    return false;
}

void Prefs::close() {
    state().file.clear();
    state().store.clear();
    state().saveError.clear();
}

std::string& Prefs::lastSaveError() { return state().saveError; }

const std::string& Prefs::file() { return state().file; }

PrefsStore& Prefs::store() { return state().store; }

bool Prefs::save(const PrefsStore& store, const std::string& named, std::string& error) {
    namespace fs = std::filesystem;
    if (named.empty()) {
        error = "no preference file is open";
        return false;
    }
    const std::string file = throughLinks(named);
    fs::path target(file);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            error = "cannot make " + target.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    // The rename would replace whatever the path names; only a file of ours is replaced.
    struct stat st {};
    const bool exists = ::stat(file.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        error = "cannot replace " + named + ": " + KindOfFile(st.st_mode);
        return false;
    }
    const std::string text = store.serialize();
    // A file the next start would refuse loses every preference: never write one.
    PrefsStore check;
    std::string why;
    std::vector<std::string> dropped;
    if (!check.parse(text, why, &dropped) || !dropped.empty()) {
        error = "not saved: the preferences would make an unreadable file (" +
                (why.empty() ? "nested values" : why) + ")";
        return false;
    }
    // One temp name per process, so two copies of the game never write into each other's.
    const std::string temp = file + ".tmp." + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + errnoText();
        return false;
    }
    // The new file takes the old one's permissions (a player may have shared it).
    bool ok = (!exists || ::fchmod(fd, st.st_mode & 07777) == 0) && writeAll(fd, text) &&
              ::fsync(fd) == 0;
    if (!ok) error = "cannot write " + temp + ": " + errnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot write " + temp + ": " + errnoText();
    }
    if (ok && state().beforeRename) state().beforeRename();
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = "cannot replace " + file + ": " + errnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a power cut could bring the old file back.
    std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (state().afterSave) state().afterSave(file);
    return true;
}

void Prefs::setAfterSave(std::function<void(const std::string& file)> hook) {
    state().afterSave = std::move(hook);
}

void PrefsTesting::setBeforeRename(std::function<void()> hook) {
    state().beforeRename = std::move(hook);
}

}  // namespace pf
