// A write the I/O worker makes under the send lock, racing a read on the GUI thread. The worker
// takes the lock first and lets go only once the read has returned or the reading thread sleeps
// (it waits for the lock): a read that takes the lock sees the whole write, a read that does not
// sees the bytes as they were. No step waits on time.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "model/Globals.h"

namespace lumora::test {

// The thread's scheduler state from /proc: 'S' while it sleeps (as on a contended lock).
inline char ThreadState(long nTid) {
  std::ifstream f("/proc/self/task/" + std::to_string(nTid) + "/stat");
  std::string s;
  std::getline(f, s);
  const std::size_t p = s.rfind(')');
  return p != std::string::npos && p + 2 < s.size() ? s[p + 2] : '?';
}

inline void ReadWhileWorkerWrites(const std::function<void()>& write,
                                  const std::function<void()>& read) {
  const long nReader = syscall(SYS_gettid);
  std::atomic<bool> bHeld{false}, bReadDone{false};
  std::thread worker([&] {
    model::SendLock lock(g_csSend);
    bHeld = true;
    while (!bReadDone && ThreadState(nReader) != 'S') std::this_thread::yield();
    write();
  });
  while (!bHeld) std::this_thread::yield();
  read();
  bReadDone = true;
  worker.join();
}

}  // namespace lumora::test
