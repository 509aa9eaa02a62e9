// Finds clip and controller files by name in the animation folder and keeps each parsed once.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/Clip.h"

namespace pf::anim {

// The folder holding "<Name>.controller.json" and "<Name>.clip.json" (default
// "content/animations", relative to the working directory).
void SetAnimationFolder(std::string folder);
const std::string& AnimationFolder();

// The controller / clip of that name, parsed on first use; null with `error` set when the file
// is missing or bad (the error is remembered, so a bad file is reported the same way each time).
std::shared_ptr<const Controller> LoadController(const std::string& name, std::string& error);
std::shared_ptr<const Clip> LoadClip(const std::string& name, std::string& error);

// Forget everything parsed (tests that rewrite files; a changed folder).
void ClearAnimationCache();

}  // namespace pf::anim
