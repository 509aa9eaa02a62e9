// Persistent key-value preferences. Values live in memory until Save writes them safely.
#pragma once

#include <string>
#include <string_view>

namespace pf::PlayerPrefs {
float GetFloat(std::string_view key, float fallback = 0);  // fallback if missing or not a float
int GetInt(std::string_view key, int fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = "");
void SetFloat(std::string_view key, float value);
void SetInt(std::string_view key, int value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
bool Save();  // atomic write; false on failure
}  // namespace pf::PlayerPrefs
