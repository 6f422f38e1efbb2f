// The devices in use by running instances of the program: one lock file per device path in a
// shared folder, held with flock for as long as this instance has the device open. The kernel
// drops the lock when the process ends, however it ends, so a crash never locks the user out.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

class CUsbPathLocks {
 public:
  // $XDG_RUNTIME_DIR/lumora-usb, or /tmp/lumora-usb-<uid> without it.
  static std::filesystem::path DefaultFolder();

  explicit CUsbPathLocks(std::filesystem::path folder = DefaultFolder());
  ~CUsbPathLocks();
  CUsbPathLocks(const CUsbPathLocks&) = delete;
  CUsbPathLocks& operator=(const CUsbPathLocks&) = delete;

  // No instance (this one included) holds the path.
  bool IsFree(const std::string& strPath) const;
  // Takes the path for this instance; false when another holds it or the folder is unusable.
  // Taking a path this instance already holds succeeds.
  bool Lock(const std::string& strPath);
  // Gives the path back; nothing when this instance does not hold it.
  void Unlock(const std::string& strPath);
  // Removes the files of paths that no instance holds; held ones stay.
  void ClearStale();

  const std::filesystem::path& Folder() const { return m_folder; }

 private:
  std::filesystem::path FileFor(const std::string& strPath) const;

  std::filesystem::path m_folder;
  mutable std::mutex m_mutex;         // the GUI thread and the worker both connect
  std::map<std::string, int> m_held;  // device path -> descriptor holding its lock
};
