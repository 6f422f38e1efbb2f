#pragma once
#include <string>

namespace testing {
class TestEventListener;
}

namespace lumora::test {
// Folder under the build tree where tests leave screenshots and other artefacts for review.
std::string ArtefactDir();
// Path of a file under tests/data.
std::string DataPath(const std::string& name);
// The listener that gives every test the globals' start values, as registered for each test.
::testing::TestEventListener& CleanGlobalsListener();
}  // namespace lumora::test
