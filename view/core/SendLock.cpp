#include "view/core/SendLock.h"

namespace lumora::view {

// Built on first call; recursive, so one thread may relock it.
std::recursive_mutex& SendLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace lumora::view
