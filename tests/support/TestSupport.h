#pragma once
#include <string>

namespace testing {
class TestEventListener;
}

namespace lumora::test {
// The longest a test waits for something a timer, a thread or the event loop must bring. A cap
// for a starved machine, never a pace: a wait ends as soon as its condition holds.
inline constexpr int kEventWait = 30000;
// Folder under the build tree where tests leave screenshots and other artefacts for review.
std::string ArtefactDir();
// Path of a file under tests/data.
std::string DataPath(const std::string& name);
// The listener that gives every test the globals' start values, as registered for each test.
::testing::TestEventListener& CleanGlobalsListener();
}  // namespace lumora::test
