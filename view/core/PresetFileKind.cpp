/*
 * Maps a path's extension to a preset-file kind, then routes by that kind. LoadPresetFile sends
 * the path to the JSON reader or to the document's binary readers. ReadErrorOf gives the
 * read-error message of the same kind, so a caller can word a refusal as that reader would.
 */
#include "view/core/PresetFileKind.h"

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "view/core/JsonPresetFile.h"
#include "view/core/LumoraDoc.h"

namespace lumora::view {

PresetFileKind LoadKindOfPath(std::string_view path) {
  // Only the text after the last dot counts, so "set.old.znaa" gives "znaa"; a path with no dot
  // has no kind.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return PresetFileKind::kNone;
  const std::string_view ext = path.substr(dot + 1);
  if (ext == g_strPresetExt) return PresetFileKind::kSingle;
  if (ext == g_strAllPresetsExt) return PresetFileKind::kAll;
  if (ext == "vxah") return PresetFileKind::kAllVx;
  if (ext == "znaa") return PresetFileKind::kAllBinary;
  if (ext == g_strMapExt) return PresetFileKind::kSpeakerMap;
  return PresetFileKind::kNone;
}

FileMessage ReadErrorOf(PresetFileKind kind) {
  switch (kind) {
    case PresetFileKind::kSingle:
      return kReadPresetsFileError;
    case PresetFileKind::kAll:
    case PresetFileKind::kAllVx:
    case PresetFileKind::kAllBinary:
      return kReadAllPresetsFileError;
    case PresetFileKind::kSpeakerMap:
      return kReadOutputMapError;
    case PresetFileKind::kNone:
      break;
  }
  // No kind gives a message whose two pointers are both null.
  return {nullptr, nullptr};
}

FileResult LoadPresetFile(const std::string& path, CJsonPresetFile& json, CLumoraDoc& doc) {
  switch (LoadKindOfPath(path)) {
    case PresetFileKind::kSingle:
      // A single preset is read straight into the shared system block and current preset.
      return json.LoadPreset(g_DevSys, g_CurPreset, path);
    case PresetFileKind::kAllVx:
      // Any band-mode value other than zero refuses the "vxah" file before it is opened.
      if (g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] != 0)
        return FileResult::Fail(kTenBandAllFile);
      return json.LoadAllPresets(path);
    case PresetFileKind::kAll:
      return json.LoadAllPresets(path);
    case PresetFileKind::kAllBinary:
      return doc.SerializeAllPresets(path);
    case PresetFileKind::kSpeakerMap:
      return doc.SerializeTableFile(path, false);
    case PresetFileKind::kNone:
      break;
  }
  // An unknown kind fails with that same empty message.
  return FileResult::Fail({nullptr, nullptr});
}

}  // namespace lumora::view
