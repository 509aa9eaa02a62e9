// Where platform/content.h reads from: the content folder of this run.
#pragma once

#include <string>

namespace pf {

void setContentRoot(std::string folder);  // "content" (relative to the working folder) by default
const std::string& contentRoot();

}  // namespace pf
