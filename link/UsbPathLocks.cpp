#include "link/UsbPathLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr const char* kPrefix = "usb-";
constexpr std::size_t kReadablePart = 80;

// Tries the lock on an open descriptor without waiting.
bool TryLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// The descriptor still names the file at the path: a lock on a file another instance has just
// removed would guard nothing.
bool SameFile(int fd, const fs::path& file) {
  struct stat a {
  }, b{};
  return ::fstat(fd, &a) == 0 && ::stat(file.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}
}  // namespace

fs::path CUsbPathLocks::DefaultFolder() {
  if (const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR"); pszRuntime && *pszRuntime)
    return fs::path(pszRuntime) / "lumora-usb";
  return fs::path("/tmp") / ("lumora-usb-" + std::to_string(::getuid()));
}

CUsbPathLocks::CUsbPathLocks(fs::path folder) : m_folder(std::move(folder)) {
  std::error_code ec;
  fs::create_directories(m_folder, ec);
  ::chmod(m_folder.c_str(), 0700);
}

CUsbPathLocks::~CUsbPathLocks() {
  std::lock_guard lock(m_mutex);
  for (auto& [strPath, fd] : m_held) ::close(fd);
}

fs::path CUsbPathLocks::FileFor(const std::string& strPath) const {
  // A readable part for whoever looks in the folder, and a hash of the whole path so that paths
  // that read alike never share a file.
  std::string name = kPrefix;
  for (char c : strPath.substr(0, kReadablePart))
    name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : strPath) h = (h ^ c) * 1099511628211ULL;
  char hex[20];
  std::snprintf(hex, sizeof hex, "-%016llx", static_cast<unsigned long long>(h));
  return m_folder / (name + hex);
}

bool CUsbPathLocks::IsFree(const std::string& strPath) const {
  std::lock_guard lock(m_mutex);
  if (m_held.contains(strPath)) return false;
  const fs::path file = FileFor(strPath);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool bFree = TryLock(fd);
  ::close(fd);  // also drops the trial lock
  return bFree;
}

bool CUsbPathLocks::Lock(const std::string& strPath) {
  std::lock_guard lock(m_mutex);
  if (m_held.contains(strPath)) return true;
  const fs::path file = FileFor(strPath);
  // Another instance may remove a stale file between our open and our lock; try again then.
  for (int nTry = 0; nTry < 3; ++nTry) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (!TryLock(fd)) {
      ::close(fd);
      return false;
    }
    if (SameFile(fd, file)) {
      m_held.emplace(strPath, fd);
      return true;
    }
    ::close(fd);
  }
  return false;
}

void CUsbPathLocks::Unlock(const std::string& strPath) {
  std::lock_guard lock(m_mutex);
  const auto it = m_held.find(strPath);
  if (it == m_held.end()) return;
  ::close(it->second);
  m_held.erase(it);
}

void CUsbPathLocks::ClearStale() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(m_folder, ec)) {
    const fs::path file = entry.path();
    if (file.filename().string().rfind(kPrefix, 0) != 0) continue;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    // Removed while we hold its lock, so no instance can take it between the check and the
    // removal.
    if (TryLock(fd) && SameFile(fd, file)) fs::remove(file, ec);
    ::close(fd);
  }
}
