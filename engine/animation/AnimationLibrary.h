// Finds clip and controller files by name in the content folder's animations/ and keeps each
// parsed once.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/Clip.h"

namespace pf::anim {

// "animations/<name>.controller.json" / "animations/<name>.clip.json" of the content folder,
// parsed on first use; null with `error` set when the file is missing or bad (the error is
// remembered, so a bad file is reported the same way each time).
std::shared_ptr<const Controller> LoadController(const std::string& name, std::string& error);
std::shared_ptr<const Clip> LoadClip(const std::string& name, std::string& error);

// Forget everything parsed (tests that rewrite files). A changed content folder also does.
void ClearAnimationCache();

}  // namespace pf::anim
