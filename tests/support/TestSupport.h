#pragma once
#include <string>

namespace lumora::test {
// Folder under the build tree where tests leave screenshots and other artefacts for review.
std::string ArtefactDir();
// Path of a file under tests/data.
std::string DataPath(const std::string& name);
}  // namespace lumora::test
