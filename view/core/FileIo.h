// Whole-file reads with a size limit, and writes that replace a file only once the new content is
// safely on disk (a temporary file beside it, then a rename), so a failed save never destroys the
// old file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumora::view {

// No preset file comes near this; anything larger is not one of ours.
inline constexpr std::size_t kMaxPresetFileSize = 8u << 20;

// The whole file, or nothing when it cannot be opened, read, or is larger than nMaxSize.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::size_t nMaxSize = kMaxPresetFileSize);

// Writes bytes to a temporary file in the target's folder, flushes it to disk and renames it over
// path. False (and the old file untouched, no temporary left) when any step fails.
bool WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace lumora::view
