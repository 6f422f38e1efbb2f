// The document's two byte-layout file formats: the older binary all-presets file (read only) and
// the speaker-map file (written and read). Both carry the device's own bytes. A reader checks the
// whole file in scratch copies and commits to the shared image, under the send lock, only when
// every check passed; a refused file changes nothing.
//
// The parameter set is not touched here. Around these routines the caller
//  - after a successful SerializeAllPresets: reloads the parameter set from g_CurPreset
//    (LoadFromDeviceImage with preset -1);
//  - before SerializeTableFile(store): fills g_OutMapXover from the outputs (StoreCrossovers);
//  - after a successful SerializeTableFile(load): lets the output page apply system_spk_type and
//    g_OutMapXover to the eight outputs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "view/core/PresetFileResult.h"

class CKTV_Data;

// The last all-presets file read was of an older generation; tested by the device-read handler
// before it unscrambles a locked preset. A load never leaves it set: an older file's output names
// are blanked, so it never loads locked, and a flag that outlived its load would keep every later
// device read of a locked preset scrambled (GUI thread).
extern bool g_bOldAllPresets;

class CLumoraDoc {
 public:
  static constexpr const char* kAllFileIdCurrent = "NV-K4_ALLFile_3.0";
  static constexpr const char* kAllFileIdsOlder[4] = {"Lumora_ALLFile_1.0", "NV-K4_ALLFile_1.0",
                                                      "NV-K4_ALLFile_2.0", "NV-K3_ALLFile_1.0"};
  static constexpr const char* kMapId = "NV-K4_Map";
  static constexpr const char* kMapIdOther = "Lumora_Map";
  static constexpr std::size_t kMapFileSize = 82;

  // Reads an all-presets file (.znaa) into the stored presets, the current preset, the settings
  // and the data lock with its password. Refused: "Read all presets file error!", also for a file
  // shorter than its layout (bytes after it are not read).
  lumora::view::FileResult SerializeAllPresets(const std::string& path);
  lumora::view::FileResult ReadAllPresets(std::span<const std::uint8_t> bytes);

  // Store: writes the roles of system_spk_type and the crossovers of g_OutMapXover. Load: reads
  // them back into the same places.
  lumora::view::FileResult SerializeTableFile(const std::string& path, bool bStoring);
  // The outputs' crossovers (when a parameter set is given) stored into the table and the file's
  // bytes taken in one hold of the send lock, then the file written.
  lumora::view::FileResult SaveTableFile(CKTV_Data* pData, const std::string& path);
  std::vector<std::uint8_t> BuildTableFile() const;
  lumora::view::FileResult ReadTableFile(std::span<const std::uint8_t> bytes);

  // A file whose values lie out of range is refused, unless a tool asks to see them as they stand.
  lumora::view::FileValues m_valueCheck = lumora::view::FileValues::kChecked;
};
