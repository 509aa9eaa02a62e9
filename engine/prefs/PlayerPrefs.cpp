// PlayerPrefs as the game sees it, over the one process-wide store.
#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "platform/postfx.h"
#include "platform/prefs.h"

namespace pf::PlayerPrefs {

float GetFloat(std::string_view key, float fallback) {
    return Prefs::store().getFloat(key, fallback);
}

int GetInt(std::string_view key, int fallback) { return Prefs::store().getInt(key, fallback); }

std::string GetString(std::string_view key, std::string_view fallback) {
    return Prefs::store().getString(key, fallback);
}

void SetFloat(std::string_view key, float value) {
    if (!Prefs::store().setFloat(key, value))
        Debug::LogWarning("[prefs] " + std::string(key) + ": not a finite number; not stored");
}

void SetInt(std::string_view key, int value) { Prefs::store().setInt(key, value); }

void SetString(std::string_view key, std::string_view value) {
    Prefs::store().setString(key, value);
}

bool HasKey(std::string_view key) { return Prefs::store().has(key); }

void DeleteKey(std::string_view key) { Prefs::store().remove(key); }

void DeleteAll() { Prefs::store().clear(); }

bool Save() {
    // With no file open (tools, tests) the values stay in memory and nothing claims success.
    if (Prefs::file().empty()) return false;
    std::string error;
    std::string& last = Prefs::lastSaveError();
    if (Prefs::save(Prefs::store(), Prefs::file(), error)) {
        last.clear();
        return true;
    }
    // The settings screen saves at every change: the same failure is said once.
    if (Engine::currentOrNull() && error != last) Debug::LogError("[prefs] " + error);
    last = error;
    return false;
}

}  // namespace pf::PlayerPrefs

namespace pf::Brightness {
bool Chosen() {
    const Engine* engine = Engine::currentOrNull();
    return (engine && engine->brightnessChosen) || Prefs::store().has(kKey);
}
}  // namespace pf::Brightness
