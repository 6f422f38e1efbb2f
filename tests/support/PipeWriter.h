#pragma once
// A writer that stands ready at a named pipe while a test hands the pipe to a reader. Should the
// reader ever open the pipe the blocking way, the writer's open meets it and the reader gets the
// pipe's end (an empty file) instead of hanging, so its test fails rather than waiting for the
// runner's time-out. Release() after the call lets the writer's own open return.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace lumora::test {

class PipeWriter {
 public:
  explicit PipeWriter(std::string path) : m_path(std::move(path)) {
    m_thread = std::thread([this] {
      const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    });
  }
  ~PipeWriter() { Release(); }
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;

  void Release() {
    if (!m_thread.joinable()) return;
    // A reader of our own: the writer's open returns whether or not the tested reader opened.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    m_thread.join();
    if (fd >= 0) ::close(fd);
  }

 private:
  std::string m_path;
  std::thread m_thread;
};

}  // namespace lumora::test
