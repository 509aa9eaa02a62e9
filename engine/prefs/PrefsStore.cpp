#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"

namespace pf {

using nlohmann::json;

namespace {

// Nobody's preferences are megabytes; a file that big is not ours.
constexpr size_t kMaxFileBytes = 1 << 20;

}  // namespace

bool PrefsStore::parse(std::string_view text, std::string& error) {
    values_ = json::object();
    if (text.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    json parsed;
    try {
        parsed = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        error = e.what();
        return false;
    }
    if (!parsed.is_object()) {
        error = "not a JSON object of keys";
        return false;
    }
    values_ = std::move(parsed);
    return true;
}

std::string PrefsStore::serialize() const {
    // Text that is not valid UTF-8 must not make the save throw; it is kept with U+FFFD.
    return values_.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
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
    values_[std::string(key)] = double(value);
    return true;
}

void PrefsStore::setInt(std::string_view key, int value) { values_[std::string(key)] = value; }

void PrefsStore::setString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}

bool PrefsStore::has(std::string_view key) const { return find(key) != nullptr; }

void PrefsStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void PrefsStore::clear() { values_ = json::object(); }

// ---- the file ----

namespace {

struct State {
    PrefsStore store;
    std::string file;
    std::function<void()> beforeRename;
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

bool Prefs::open(const std::string& file) {
    State& s = state();
    s.file = file;
    s.store.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (errno == ENOENT || !std::filesystem::exists(file)) return true;  // a first run
        report(LogLevel::Error, "[prefs] cannot read " + file + ": " + errnoText() +
                                    "; starting with empty preferences");
        return false;
    }
    std::string text;
    char buf[4096];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, size_t(in.gcount()));
        if (text.size() > kMaxFileBytes) break;
    }
    std::string why;
    if (s.store.parse(text, why)) return true;
    std::string backup = backupName(file);
    std::error_code ec;
    std::filesystem::rename(file, backup, ec);
    report(LogLevel::Warning,
           "[prefs] " + file + " is unreadable (" + why + "); " +
               (ec ? "could not keep it aside (" + ec.message() + ")" : "kept as " + backup) +
               "; starting with empty preferences");
    return false;
}

void Prefs::close() {
    state().file.clear();
    state().store.clear();
}

const std::string& Prefs::file() { return state().file; }

PrefsStore& Prefs::store() { return state().store; }

bool Prefs::save(const PrefsStore& store, const std::string& file, std::string& error) {
    namespace fs = std::filesystem;
    if (file.empty()) {
        error = "no preference file is open";
        return false;
    }
    fs::path target(file);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            error = "cannot make " + target.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    // One temp name per process, so two copies of the game never write into each other's.
    const std::string temp = file + ".tmp." + std::to_string(::getpid());
    const std::string text = store.serialize();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + errnoText();
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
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
    return true;
}

void PrefsTesting::setBeforeRename(std::function<void()> hook) {
    state().beforeRename = std::move(hook);
}

}  // namespace pf
