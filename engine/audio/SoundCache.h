// Synthesised sounds kept on disk between runs, so a definition is rendered once per shape of
// its text, not at every start of the game. A file is named by a hash of the definition's bytes
// (and of the synthesiser's version) and holds that hash, a second one made another way, the
// clip's rate and length and a checksum of its samples; everything is checked when read. A
// missing, stale or spoiled file is simply not used: the sound is rendered again and stored
// over it, written whole under a temporary name and renamed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace pf {

class SoundClip;

namespace SoundCache {
// The process's folder for rendered sounds; empty (the default) keeps none on disk.
void setFolder(std::string folder);
const std::string& folder();

// The clip of the definition `text`: from the folder when a good copy is there, else rendered
// (and stored when there is a folder). Null with `error` when the definition is bad; a folder
// that cannot be used is not an error (`note` says why, for the log).
std::unique_ptr<SoundClip> Render(std::string_view name, std::string_view text, std::string& error,
                                  std::string& note);
std::string FileFor(std::string_view text);  // in folder()
}  // namespace SoundCache

}  // namespace pf
