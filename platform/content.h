// Data files of the game's content folder (dialogue text and the like), read by path.
#pragma once

#include <string>
#include <string_view>

namespace pf {

namespace Content {
// Reads "dialogue/yard.txt" (a path inside the content folder) whole into `out`. False, with
// `error` set, when the file is missing or unreadable or the path would leave the folder.
bool ReadText(std::string_view path, std::string& out, std::string& error);
}  // namespace Content

}  // namespace pf
