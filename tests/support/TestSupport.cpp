#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/Globals.h"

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

namespace {

// Every test starts with the program-wide globals at their start values, whatever the test
// before it left behind.
class CleanGlobals : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { lumora::model::ResetGlobals(); }
};

// Registered during static initialisation, so each test executable that links this support gets
// it without touching its main. The listeners own it.
CleanGlobals* const g_pCleanGlobals = [] {
  auto* p = new CleanGlobals;
  ::testing::UnitTest::GetInstance()->listeners().Append(p);
  return p;
}();

}  // namespace

::testing::TestEventListener& CleanGlobalsListener() { return *g_pCleanGlobals; }
}  // namespace lumora::test
