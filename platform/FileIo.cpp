#include "platform/FileIo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace lumora::platform {
namespace {

std::atomic<ModeSetter> g_fnSetMode{&::fchmod};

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

// A save's temporary: ".lumora.PID.N.tmp" (see WriteFileReplacing); the PID, or 0 for any other
// name.
pid_t TempOwner(const std::string& name) {
  static const std::string kHead = ".lumora.", kTail = ".tmp";
  if (name.size() <= kHead.size() + kTail.size() || !name.starts_with(kHead) ||
      !name.ends_with(kTail))
    return 0;
  const std::string middle = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
  const std::size_t dot = middle.find('.');
  if (dot == 0 || dot == std::string::npos || dot + 1 == middle.size() || dot > 9) return 0;
  for (std::size_t i = 0; i < middle.size(); ++i)
    if (i != dot && (middle[i] < '0' || middle[i] > '9')) return 0;
  const long nPid = std::stol(middle.substr(0, dot));
  return nPid > 0 && nPid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(nPid) : 0;
}

// A save killed between its temporary and the rename leaves the temporary behind. The next save
// into the folder removes those whose process is gone; a live process's, this one's included, may
// be a save under way and stays.
void RemoveAbandonedTemporaries(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    const pid_t nPid = TempOwner(p.filename().string());
    if (nPid == 0 || nPid == ::getpid()) continue;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::kill(nPid, 0) == 0 || errno != ESRCH) continue;
    ::unlink(p.c_str());
  }
}

// The folder's entry for the new name reaches the disk: without it a power cut after the rename
// may bring back the old file. False only when the disk reports a failed write; a folder this user
// may not read (write and search suffice for a save) or a file system that cannot sync a folder
// (EINVAL) is left to the file system.
bool SyncFolder(const std::filesystem::path& folder) {
  Fd d{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  return d.fd < 0 || ::fsync(d.fd) == 0 || errno == EINVAL;
}

// The new file takes the old one's mode, so a save keeps who may read it. That is a courtesy where
// the file system keeps no modes: FAT through FUSE has no mode call (ENOSYS), others say it is not
// supported (EOPNOTSUPP), the kernel's FAT refuses a mode its mount cannot show (EPERM); every file
// there shows the mount's mode. Yet each of the three may also come from a file system or a layer
// that keeps modes and only will not set this one, so the save goes on only when the new file lets
// no one do more than the old one did, which holds where both show the mount's mode; otherwise a
// private file would be opened to others. Any other errno (EIO, EROFS, EACCES from a security
// policy) is a fault, not a missing mode, and fails the save before the rename, the old file
// untouched.
bool KeepMode(int fd, const struct stat& old) {
  static_assert(ENOTSUP == EOPNOTSUPP, "one errno for an unsupported call");
  if (g_fnSetMode.load()(fd, old.st_mode & 07777) == 0) return true;
  const int nError = errno;
  if (nError != ENOSYS && nError != EOPNOTSUPP && nError != EPERM) return false;
  struct stat now {};
  return ::fstat(fd, &now) == 0 && (now.st_mode & 0777 & ~old.st_mode) == 0;
}

}  // namespace

ModeSetter SetModeSetter(ModeSetter fn) { return g_fnSetMode.exchange(fn); }

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::size_t nMaxSize, ReadError* pError) {
  ReadError unused;
  ReadError& error = pError ? *pError : unused;
  error = ReadError::kUnreadable;
  // A pipe or a device is refused before it is opened: opening one may already act on it.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Should the name be swapped for a named pipe meanwhile, O_NONBLOCK keeps the open from
  // waiting for a writer, and the second look refuses it.
  Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (f.fd < 0) return std::nullopt;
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
  // A pipe, a device or a folder of that name is never replaced by a file.
  if (bExists && !S_ISREG(old.st_mode)) return false;
  if (!IsWritable(folder, W_OK | X_OK) || (bExists && !IsWritable(target, W_OK))) return false;
  RemoveAbandonedTemporaries(folder);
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
  const bool bModeKept = !bExists || KeepMode(f.fd, old);
  const bool bWritten = bModeKept && WriteAll(f.fd, bytes) && ::fsync(f.fd) == 0;
  const bool bClosed = ::close(f.Release()) == 0;
  if (!bWritten || !bClosed || std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return SyncFolder(folder);
}

}  // namespace lumora::platform
