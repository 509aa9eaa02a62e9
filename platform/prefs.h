// Persistent key-value preferences. Values live in memory until Save writes them safely.
// A key holds one kind at a time: setting it as another kind replaces the old value.
#pragma once

#include <string>
#include <string_view>

namespace pf::PlayerPrefs {
// `fallback` when the key is missing, holds another kind, or is outside a float's range.
float GetFloat(std::string_view key, float fallback = 0);
int GetInt(std::string_view key, int fallback = 0);  // `fallback` if missing, not whole, too big
std::string GetString(std::string_view key, std::string_view fallback = "");  // or `fallback`
void SetFloat(std::string_view key, float value);  // NaN or infinity: not stored, a warning said
void SetInt(std::string_view key, int value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);     // of any kind
void DeleteKey(std::string_view key);  // no-op when missing
void DeleteAll();                      // in memory; the file changes at the next Save
// Writes every value to the preferences file: temp file, flush, rename over the old one. False
// when it failed (each new failure logged once) or when the run has no preferences file.
bool Save();
}  // namespace pf::PlayerPrefs
