// The JSON preset files: a single preset (file type "single", .qwhs / .vxsh) and all presets
// (file type "complete", .qwha / .vxah). Each image byte is one JSON number; the printed text is
// stored XORed with its position. Texts are kept as the device's code-page bytes, unconverted.
//
// A load parses into scratch copies and commits the image, the system block, the data lock with
// its password and the information members together, under the send lock, only when the whole
// file passed; a refused file changes nothing. A save masks a copy of a locked preset, never the
// live image, and replaces the old file only once the new one is written.
//
// The parameter set is touched only by SaveCurrentPreset, which fills g_CurPreset from it first;
// after a successful load the caller reloads it (LoadFromDeviceImage with preset -1).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/DeviceImage.h"
#include "view/core/PresetFileResult.h"

class CKTV_Data;

class CJsonPresetFile {
 public:
  // The nine keys of the maker block "rvt" and of the client block "client".
  struct CompanyInfo {
    std::string company_brand, company_briefing_en, company_briefing_zh, company_contacts,
        company_name, company_qq, company_tel, company_web, company_weixin;
    bool operator==(const CompanyInfo&) const = default;
  };
  // The nineteen keys of "data_info".
  struct DataInfo {
    std::string data_android_version, data_car_brand, data_car_type, data_eff_briefing;
    bool data_encryption_bool = false;
    int data_encryption_byte = 0;
    std::string data_group_name;
    int data_group_num = 0;
    int data_head_data = 0;
    std::string data_ios_version, data_json_version, data_machine_type, data_mcu_version,
        data_pc_version, data_upload_time, data_user_info, data_user_mailbox, data_user_name,
        data_user_tel;
    bool operator==(const DataInfo&) const = default;
  };

  static constexpr const char* kTypeSingle = "single";
  static constexpr const char* kTypeComplete = "complete";

  CJsonPresetFile();

  lumora::view::FileResult SavePreset(DeviceSystemBlock& sys, PresetImage& preset,
                                      const std::string& path);
  // The parameter set (when given) filled into g_CurPreset and the file's bytes taken from it in
  // one hold of the send lock, so a device read in between cannot mix into the file.
  lumora::view::FileResult SaveCurrentPreset(CKTV_Data* pData, const std::string& path);
  lumora::view::FileResult LoadPreset(DeviceSystemBlock& sys, PresetImage& preset,
                                      const std::string& path);
  // On g_CurPreset, g_StoredPreset and g_DevSys.
  lumora::view::FileResult SaveAllPresets(const std::string& path);
  lumora::view::FileResult LoadAllPresets(const std::string& path);

  // The same on bytes in memory: the scrambled file content; empty when the preset cannot be
  // written so that it loads back (a locked preset whose password would not read back).
  std::vector<std::uint8_t> BuildPresetFile(DeviceSystemBlock& sys, PresetImage& preset);
  std::vector<std::uint8_t> BuildAllPresetsFile();
  lumora::view::FileResult ReadPresetFile(DeviceSystemBlock& sys, PresetImage& preset,
                                          std::span<const std::uint8_t> bytes);
  lumora::view::FileResult ReadAllPresetsFile(std::span<const std::uint8_t> bytes);

  // XORs each byte with its position in its block of nBlockSize bytes (low 8 bits); the same
  // call undoes it.
  static void Scramble(std::span<std::uint8_t> bytes, int nBlockSize);

  CompanyInfo m_Rvt;
  CompanyInfo m_Client;
  DataInfo m_DataInfo;
  std::string fileType = kTypeSingle;
  std::array<int, 16> m_nEffGroupName{};
  std::array<int, 16> m_nOutLed{};
  std::array<int, 16> m_nSystemGroupName{};
  int m_nBlockSize = 0x8000;
  // A file whose values lie out of range is refused, unless a tool asks to see them as they stand.
  lumora::view::FileValues m_valueCheck = lumora::view::FileValues::kChecked;

 private:
  struct Info {
    CompanyInfo rvt, client;
    DataInfo data;
    std::string type;
  };
  struct Scratch;

  std::vector<std::uint8_t> PrintScrambled(struct cJSON* root) const;
  lumora::view::FileResult Parse(std::span<const std::uint8_t> bytes, bool bAll, Scratch& s) const;
  // The first value of the parsed file out of its range, over what its load takes: the current
  // preset, the settings (a single preset's input source is not taken) and the stored presets.
  static std::optional<lumora::model::ValueOutOfRange> TakenValueOutOfRange(const Scratch& s,
                                                                            bool bAll);
  void Commit(const Info& info);
};
