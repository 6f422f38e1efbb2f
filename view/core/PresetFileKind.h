// Which reader a file goes to, chosen as the file commands choose: by the text after the last "."
// of the path, compared exactly (with case).
#pragma once

#include <string>
#include <string_view>

#include "view/core/PresetFileResult.h"

class CJsonPresetFile;
class CLumoraDoc;

namespace lumora::view {

enum class PresetFileKind {
  kNone,        // not a file the program reads
  kSingle,      // "qwhs": JSON single preset ("vxsh" is written, never read)
  kAll,         // "qwha": JSON all presets
  kAllVx,       // "vxah": JSON all presets, refused in 10-band mode
  kAllBinary,   // "znaa": the older binary all-presets file
  kSpeakerMap,  // "znac"
};

PresetFileKind LoadKindOfPath(std::string_view path);

// What a file of the kind that cannot be read is told with, one refused for a value out of
// range included; empty for no kind.
FileMessage ReadErrorOf(PresetFileKind kind);

// Reads path with the reader of its kind into the shared image. A path of no known kind is
// refused with no message (msg empty), as the commands refuse it.
FileResult LoadPresetFile(const std::string& path, CJsonPresetFile& json, CLumoraDoc& doc);

}  // namespace lumora::view
