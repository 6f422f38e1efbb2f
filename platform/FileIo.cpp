#include "platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>

namespace lumora::platform {
namespace {

// Closes a descriptor on every path out.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int Release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A write past the file-size limit would end the program with SIGXFSZ; ignored, the write fails
// with EFBIG and the save reports its error like any other failed write.
void IgnoreFileSizeSignal() {
  static const bool s_bDone = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)s_bDone;
}

// Read-only for a save: a file or folder without any write bit (which root would otherwise
// override, so a user's chmod a-w holds for everyone), or one this user may not write.
bool IsWritable(const std::filesystem::path& path, int nAccess) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::access(path.c_str(), nAccess) == 0;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::size_t nMaxSize, ReadError* pError) {
  ReadError unused;
  ReadError& error = pError ? *pError : unused;
  error = ReadError::kUnreadable;
  // Without O_NONBLOCK a named pipe would hold the open until some writer came.
  Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (f.fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (static_cast<std::uintmax_t>(st.st_size) > nMaxSize) {
    error = ReadError::kTooLarge;
    return std::nullopt;
  }
  // Read to the end rather than trusting the size, but never keep more than the limit.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(f.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > nMaxSize) {
      error = ReadError::kTooLarge;
      return std::nullopt;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  error = ReadError::kNone;
  return bytes;
}

bool WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes) {
  static std::atomic<unsigned> s_nCounter{0};
  IgnoreFileSizeSignal();
  std::filesystem::path target(path);
  if (target.filename().empty()) return false;
  // A link names the file kept elsewhere: that file is replaced, the link stays a link.
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    target = std::filesystem::weakly_canonical(target, ec);
    if (ec || target.filename().empty()) return false;
  }
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // The temporary and the rename need a folder we may write; the new file must not take the
  // place of one the user made read-only.
  struct stat old {};
  const bool bExists = ::stat(target.c_str(), &old) == 0;
  if (!IsWritable(folder, W_OK | X_OK) || (bExists && !IsWritable(target, W_OK))) return false;
  // A short name of its own, so any name that fits the folder also leaves room for it.
  std::filesystem::path temp;
  Fd f;
  for (int nTry = 0; nTry < 100 && f.fd < 0; ++nTry) {
    temp = folder /
           (".lumora." + std::to_string(::getpid()) + "." + std::to_string(s_nCounter++) + ".tmp");
    f.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (f.fd < 0 && errno != EEXIST) return false;
  }
  if (f.fd < 0) return false;
  // The new file keeps who may read the old one.
  if (bExists && S_ISREG(old.st_mode)) ::fchmod(f.fd, old.st_mode & 07777);
  const bool bWritten = WriteAll(f.fd, bytes) && ::fsync(f.fd) == 0;
  const bool bClosed = ::close(f.Release()) == 0;
  if (!bWritten || !bClosed || std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace lumora::platform
