#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestSupport.h"

// Screenshots and other artefacts land in a folder a test can write into and read back from.
TEST(TestSupport, ArtefactDirTakesFiles) {
  const std::filesystem::path dir = lumora::test::ArtefactDir();
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  const std::filesystem::path file = dir / "artefact-dir-probe.txt";
  { std::ofstream(file) << "probe"; }
  std::string back;
  std::ifstream(file) >> back;
  EXPECT_EQ(back, "probe");
  std::filesystem::remove(file);
}
