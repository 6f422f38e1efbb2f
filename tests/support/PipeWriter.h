#pragma once
// A writer that stands ready at a named pipe while a test hands the pipe to a reader. Should the
// reader ever open the pipe the blocking way, the writer's open meets it and the reader gets what
// the writer holds (a valid file, or the pipe's end: an empty file) instead of hanging, so its
// test fails rather than waiting for the runner's time-out. Release() after the call lets the
// writer's own open and write return.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace lumora::test {

class PipeWriter {
 public:
  explicit PipeWriter(std::string path, std::vector<std::uint8_t> contents = {})
      : m_path(std::move(path)), m_contents(std::move(contents)) {
    m_thread = std::thread([this] {
      // Its write may find the reader gone: an error, not a signal that ends the test.
      sigset_t pipeSignal;
      sigemptyset(&pipeSignal);
      sigaddset(&pipeSignal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
      const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd >= 0) {
        if (!m_contents.empty()) {
          [[maybe_unused]] const ssize_t n = ::write(fd, m_contents.data(), m_contents.size());
        }
        ::close(fd);
      }
      m_bDone = true;
    });
  }
  ~PipeWriter() { Release(); }
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;

  void Release() {
    if (!m_thread.joinable()) return;
    // A reader of our own: the writer's open returns whether or not the tested reader opened,
    // and what it writes is drained so a write larger than the pipe returns too.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char drain[4096];
    while (fd >= 0 && !m_bDone)
      if (::read(fd, drain, sizeof drain) <= 0) std::this_thread::yield();
    m_thread.join();
    if (fd >= 0) ::close(fd);
  }

 private:
  std::string m_path;
  std::vector<std::uint8_t> m_contents;
  std::atomic<bool> m_bDone{false};
  std::thread m_thread;
};

}  // namespace lumora::test
