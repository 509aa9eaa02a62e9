// The clips of the content, by name, for the whole run.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"

namespace pf {

// Whole frames only: 7 floats in stereo make 3 frames. frames_ is declared before data_, so the
// size is read before the vector is moved away.
SoundClip::SoundClip(std::string name, int frequency, int channels, std::vector<float> interleaved)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      frames_(channels > 0 ? int(interleaved.size() / size_t(channels)) : 0),
      data_(std::move(interleaved)) {}

std::unique_ptr<SoundClip> DecodeWav(std::string_view name, const void* bytes, size_t size,
                                     std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(std::min<size_t>(size, 0x7fffffff)));
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return nullptr;
    }
    const int channels = std::min<int>(wav.channels, 2);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), wav.freq) < 0) {
        error = std::string("cannot convert WAV samples: ") + SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    std::vector<Uint8> work(size_t(length) * size_t(std::max(1, cvt.len_mult)));
    std::copy(buffer, buffer + length, work.begin());
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = std::string("cannot convert WAV samples: ") + SDL_GetError();
        return nullptr;
    }
    const size_t bytesOut = cvt.needed ? size_t(cvt.len_cvt) : size_t(length);
    std::vector<float> samples(bytesOut / sizeof(float));
    std::copy_n(work.data(), samples.size() * sizeof(float),
                reinterpret_cast<Uint8*>(samples.data()));
    samples.resize(samples.size() - samples.size() % size_t(channels));
    if (samples.empty()) {
        error = "the WAV file holds no samples";
        return nullptr;
    }
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
    return std::make_unique<SoundClip>(std::string(name), wav.freq, channels, std::move(samples));
}

namespace {

struct Library {
    std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> clips;
    std::map<std::string, std::string> folders;              // canonical folder -> its load errors
    std::map<std::string, std::string, std::less<>> origin;  // clip -> file it came from
    std::string contentRoot;                                 // whose sounds folder lookups read
    std::set<std::string, std::less<>> looked;               // names looked for there, found or not
    std::map<std::string, std::string, std::less<>> problems;  // clip -> why its file gave none
};

Library& library() {
    static Library l;
    return l;
}
// Destroys every clip, so pointers got from find() are dead afterwards and no voice may still play
// one.
PF_PROCESS_RESET([] { library() = Library{}; });

// A text of several lines becomes one log entry per line; with no engine running it goes to stderr
// whole.
void reportToLog(const std::string& error) {
    if (Engine* e = Engine::currentOrNull()) {
        std::istringstream lines(error);
        for (std::string line; std::getline(lines, line);) e->log().write(LogLevel::Error, line);
    } else {
        std::fprintf(stderr, "error: %s\n", error.c_str());
    }
}

// A definition rendered, or read back from the sound cache; a cache that cannot be used is
// said once per sound as a warning (the sound itself is fine).
std::unique_ptr<SoundClip> makeClip(const std::string& name, const std::filesystem::path& file,
                                    const std::string& bytes, std::string& why) {
    if (file.extension() != ".json") return DecodeWav(name, bytes.data(), bytes.size(), why);
    std::string note;
    std::unique_ptr<SoundClip> clip = SoundCache::Render(name, bytes, why, note);
    if (note.empty()) return clip;
    if (Engine* e = Engine::currentOrNull())
        e->log().write(LogLevel::Warning, note);
    else
        std::fprintf(stderr, "warning: %s\n", note.c_str());
    return clip;
}

}  // namespace

// The first clip of a name wins. A null clip returns false with `error` untouched, so its maker's
// reason survives.
bool ClipLibrary::add(std::unique_ptr<SoundClip> clip, std::string& error) {
    Library& l = library();
    if (!clip) return false;
    if (l.clips.count(clip->name())) {
        error = "two clips are named \"" + clip->name() + "\"";
        return false;
    }
    // Copied out first, as the clip that holds the name is given away in the same call.
    std::string name = clip->name();
    l.clips.emplace(std::move(name), std::move(clip));
    return true;
}

namespace {

// A clip name from a scene file names one file of the sounds folder, nothing outside it.
bool plainName(std::string_view name) {
    // The leading dot rules out ".." and hidden files; with separators refused as well, "../door"
    // fails while "door.1" passes.
    if (name.empty() || name.front() == '.') return false;
    for (char ch : name)
        if (ch == '/' || ch == '\\' || ch == ':' || ch == '\0') return false;
    return true;
}

// Makes the clip `name` from <dir>/<name>.json or .wav; "" or what is wrong.
std::string loadOne(Library& l, const std::string& dir, std::string_view name) {
    namespace fs = std::filesystem;
    std::vector<fs::path> found;
    std::error_code ec;
    for (const char* ext : {".json", ".wav"}) {
        fs::path file = fs::path(dir) / (std::string(name) + ext);
        if (fs::is_regular_file(file, ec)) found.push_back(file);
    }
    if (found.empty()) return "";
    if (found.size() > 1)
        return found[1].string() + ": a clip named \"" + std::string(name) +
               "\" already comes from " + found[0].string();
    const fs::path& file = found[0];
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return file.string() + ": cannot be read";
    std::string why;
    std::unique_ptr<SoundClip> clip = makeClip(std::string(name), file, bytes, why);
    if (!clip || !ClipLibrary::add(std::move(clip), why)) return file.string() + ": " + why;
    l.origin.emplace(std::string(name), file.string());
    return "";
}

}  // namespace

SoundClip* ClipLibrary::find(std::string_view name) {
    Library& l = library();
    auto it = l.clips.find(name);
    if (it != l.clips.end()) return it->second.get();
    // Each sound is made when something first names it (a scene's clip field, a script), not
    // the whole folder at the first lookup; looked for again should the run name another
    // content folder.
    if (l.contentRoot != contentRoot()) {
        l.contentRoot = contentRoot();
        l.looked.clear();
        l.problems.clear();
    }
    if (!plainName(name) || !l.looked.emplace(name).second) return nullptr;
    std::string error = loadOne(l, l.contentRoot + "/sounds", name);
    if (!error.empty()) {
        reportToLog(error);
        l.problems[std::string(name)] = error;
    }
    it = l.clips.find(name);
    return it == l.clips.end() ? nullptr : it->second.get();
}

std::string ClipLibrary::problem(std::string_view name) {
    Library& l = library();
    auto it = l.problems.find(name);
    return it == l.problems.end() ? std::string() : it->second;
}

bool ClipLibrary::loadFolder(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    Library& l = library();
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(dir, ec);
    const std::string key = ec ? dir : canonical.string();
    if (auto it = l.folders.find(key); it != l.folders.end()) {
        error = it->second;
        return error.empty();
    }
    std::string problems;
    auto problem = [&](const std::string& line) {
        problems += (problems.empty() ? "" : "\n") + line;
    };
    std::vector<fs::path> files;
    if (!fs::is_directory(dir, ec)) {
        problem("sound folder \"" + dir + "\" does not exist");
    } else {
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() &&
                (e.path().extension() == ".json" || e.path().extension() == ".wav"))
                files.push_back(e.path());
        if (ec) problem("cannot list sound folder \"" + dir + "\": " + ec.message());
    }
    std::sort(files.begin(), files.end());  // same order, same messages, every run
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            problem(file.string() + ": cannot be read");
            continue;
        }
        std::string why;
        std::unique_ptr<SoundClip> clip = makeClip(name, file, bytes, why);
        if (!clip) {
            problem(file.string() + ": " + why);
            continue;
        }
        if (auto it = l.origin.find(name); it != l.origin.end()) {
            problem(file.string() + ": a clip named \"" + name + "\" already comes from " +
                    it->second);
            continue;
        }
        if (!add(std::move(clip), why)) {
            problem(file.string() + ": " + why);
            continue;
        }
        l.origin.emplace(name, file.string());
    }
    l.folders.emplace(key, problems);
    error = problems;
    return problems.empty();
}

}  // namespace pf
