// The send lock as the preset files take it: the I/O worker writes the image under this lock, so a
// save copies the image and a load commits into it while holding it. The one place to change when
// the link's own lock object is the one to use.
#pragma once

#include <mutex>

namespace lumora::view {

std::recursive_mutex& SendLock();

}  // namespace lumora::view
