#include "tests/support/TestSupport.h"

#include <filesystem>

namespace lumora::test {
std::string ArtefactDir() {
#ifdef LUMORA_ARTEFACTS
  const std::string dir = LUMORA_ARTEFACTS;
#else
  const std::string dir = std::filesystem::temp_directory_path() / "lumora-artefacts";
#endif
  std::filesystem::create_directories(dir);
  return dir;
}

std::string DataPath(const std::string& name) {
#ifdef LUMORA_TEST_DATA
  return std::string(LUMORA_TEST_DATA) + "/" + name;
#else
  return "tests/data/" + name;
#endif
}
}  // namespace lumora::test
