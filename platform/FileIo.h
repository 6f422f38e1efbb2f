// Every file the program opens is read and written here. Reads take only regular files, never open
// a pipe or device, and stop at a size limit. Writes replace a file only once the new content
// is safely on disk (a temporary file beside it, then a rename), so a failed save never destroys
// or half-writes the old file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/types.h>

namespace lumora::platform {

enum class ReadError {
  kNone,
  kUnreadable,  // missing, not a regular file, no permission, or a read failed
  kTooLarge,    // a regular file larger than the limit
};

// The whole file, or nothing when it cannot be opened or read, is no regular file, or is larger
// than nMaxSize (pError, when given, says which).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::size_t nMaxSize,
                                                       ReadError* pError = nullptr);

// Writes bytes to a temporary file in the target's folder, flushes it to disk, renames it over
// path and flushes the folder. The new file takes the old one's mode; on a file system that keeps
// no modes (a FAT stick) it is saved without. False, with the old file untouched and no temporary
// left, when any step before the rename fails, when the target is no regular file (a pipe, a
// device, a folder), when the target or its folder is read-only (no write bit at all, so also for
// root, or not writable for this user), or when the write meets the file-size limit; false after
// the rename when the disk fails to write the folder. Temporaries that a killed save of another
// process, no longer running, left in the folder are removed.
bool WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);

// The call that gives a save's new file the old file's mode: fchmod, unless a test installs a
// stand-in that fails as a file system without modes does. Returns the one it replaces.
using ModeSetter = int (*)(int fd, mode_t mode);
ModeSetter SetModeSetter(ModeSetter fn);

}  // namespace lumora::platform
