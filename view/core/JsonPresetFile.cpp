#include "view/core/JsonPresetFile.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/PresetLock.h"
#include "platform/DeviceText.h"
#include "platform/FileIo.h"

using lumora::view::FileResult;
namespace lm = lumora::model;

struct CJsonPresetFile::Scratch {
  Info info;
  DeviceSystemBlock sys;
  PresetImage cur;
  std::array<PresetImage, kStoredPresets> stored;
  bool bCurLoaded = false;
};

namespace {

using CI = CJsonPresetFile::CompanyInfo;
using DI = CJsonPresetFile::DataInfo;
using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

constexpr std::pair<const char*, std::string CI::*> kCompanyKeys[] = {
    {"company_brand", &CI::company_brand},
    {"company_briefing_en", &CI::company_briefing_en},
    {"company_briefing_zh", &CI::company_briefing_zh},
    {"company_contacts", &CI::company_contacts},
    {"company_name", &CI::company_name},
    {"company_qq", &CI::company_qq},
    {"company_tel", &CI::company_tel},
    {"company_web", &CI::company_web},
    {"company_weixin", &CI::company_weixin},
};

// One key of "data_info": exactly one of the three members is set.
struct DataKey {
  const char* pKey;
  std::string DI::*pText;
  int DI::*pNumber;
  bool DI::*pFlag;
};
constexpr DataKey kDataKeys[] = {
    {"data_android_version", &DI::data_android_version, nullptr, nullptr},
    {"data_car_brand", &DI::data_car_brand, nullptr, nullptr},
    {"data_car_type", &DI::data_car_type, nullptr, nullptr},
    {"data_eff_briefing", &DI::data_eff_briefing, nullptr, nullptr},
    {"data_encryption_bool", nullptr, nullptr, &DI::data_encryption_bool},
    {"data_encryption_byte", nullptr, &DI::data_encryption_byte, nullptr},
    {"data_group_name", &DI::data_group_name, nullptr, nullptr},
    {"data_group_num", nullptr, &DI::data_group_num, nullptr},
    {"data_head_data", nullptr, &DI::data_head_data, nullptr},
    {"data_ios_version", &DI::data_ios_version, nullptr, nullptr},
    {"data_json_version", &DI::data_json_version, nullptr, nullptr},
    {"data_machine_type", &DI::data_machine_type, nullptr, nullptr},
    {"data_mcu_version", &DI::data_mcu_version, nullptr, nullptr},
    {"data_pc_version", &DI::data_pc_version, nullptr, nullptr},
    {"data_upload_time", &DI::data_upload_time, nullptr, nullptr},
    {"data_user_info", &DI::data_user_info, nullptr, nullptr},
    {"data_user_mailbox", &DI::data_user_mailbox, nullptr, nullptr},
    {"data_user_name", &DI::data_user_name, nullptr, nullptr},
    {"data_user_tel", &DI::data_user_tel, nullptr, nullptr},
};

// Image areas that the files carry as arrays of numbers.
constexpr std::size_t kMusicInFile = 112;
constexpr std::size_t kSoundDelayInFile = 50;
constexpr std::size_t kSpkTypeInFile = 16;

// The system arrays in file order: bytes of the system block, or the object's own name arrays
// (written, never read back). nLength is how many entries the array has as written; a reader
// takes up to nMaxLength (the size of its area), never fewer than nLength.
using NameArray = std::array<int, 16> CJsonPresetFile::*;
struct SystemArray {
  const char* pKey;
  std::size_t nOffset;  // in DeviceSystemBlock, when pObject is null
  std::size_t nLength;
  NameArray pObject;
  std::size_t nMaxLength = nLength;
};
constexpr SystemArray kSystemArrays[] = {
    {"cur_password_data", DeviceSystemBlock::kCurPasswordOffset, 8, nullptr},
    {"eff_group_name", 0, 16, &CJsonPresetFile::m_nEffGroupName},
    {"out_led", 0, 16, &CJsonPresetFile::m_nOutLed},
    {"pc_source_set", DeviceSystemBlock::kPcSourceSetOffset, 8, nullptr},
    {"sound_delay_field", DeviceSystemBlock::kSoundDelayOffset, kSoundDelayInFile, nullptr,
     sizeof DeviceSystemBlock::sound_delay_field},
    {"system_data", DeviceSystemBlock::kSystemDataOffset, 8, nullptr},
    {"system_group_name", 0, 16, &CJsonPresetFile::m_nSystemGroupName},
    {"system_spk_type", DeviceSystemBlock::kSpkTypeOffset, kSpkTypeInFile, nullptr},
};

std::string DeviceText(const char* utf8) {
  return lumora::platform::Utf8ToDeviceText(utf8).value_or(std::string());
}

// ---- Building

// An array of byte values as a raw item holding exactly the text cJSON_Print gives such an array
// ("[" values joined by ", " "]"): one node instead of one per byte keeps saving a file of 21,000
// numbers fast, and the printed file is the same.
// At most one output block's bytes.
cJSON* ByteArray(const std::uint8_t* p, std::size_t n) {
  char text[2 + OutBlock::kSize * 5 + 1];
  n = std::min(n, OutBlock::kSize);
  char* w = text;
  *w++ = '[';
  for (std::size_t i = 0; i < n; ++i) {
    if (i) {
      *w++ = ',';
      *w++ = ' ';
    }
    const unsigned v = p[i];
    if (v >= 100) *w++ = static_cast<char>('0' + v / 100);
    if (v >= 10) *w++ = static_cast<char>('0' + v / 10 % 10);
    *w++ = static_cast<char>('0' + v % 10);
  }
  *w++ = ']';
  *w = '\0';
  return cJSON_CreateRaw(text);
}

cJSON* CompanyJson(const CI& info) {
  cJSON* obj = cJSON_CreateObject();
  for (const auto& [key, member] : kCompanyKeys)
    cJSON_AddItemToObject(obj, key, cJSON_CreateString((info.*member).c_str()));
  return obj;
}

cJSON* DataInfoJson(const DI& info) {
  cJSON* obj = cJSON_CreateObject();
  for (const DataKey& k : kDataKeys) {
    cJSON* item = k.pText     ? cJSON_CreateString((info.*k.pText).c_str())
                  : k.pNumber ? cJSON_CreateNumber(info.*k.pNumber)
                              : cJSON_CreateFalse();  // the files always say false
    cJSON_AddItemToObject(obj, k.pKey, item);
  }
  return obj;
}

// group_name, music and output of one preset.
void AddGroup(cJSON* obj, const PresetImage& img) {
  cJSON_AddItemToObject(obj, "group_name", ByteArray(img.name.data(), PresetImage::kNameSize));
  cJSON* music = cJSON_CreateArray();
  for (const MusicBlock& m : img.music)
    cJSON_AddItemToArray(music, ByteArray(m.data(), kMusicInFile));
  cJSON* musicObj = cJSON_CreateObject();
  cJSON_AddItemToObject(musicObj, "music", music);
  cJSON_AddItemToObject(obj, "music", musicObj);
  cJSON* output = cJSON_CreateArray();
  for (const OutBlock& o : img.out)
    cJSON_AddItemToArray(output, ByteArray(o.data(), OutBlock::kSize));
  cJSON* outputObj = cJSON_CreateObject();
  cJSON_AddItemToObject(outputObj, "output", output);
  cJSON_AddItemToObject(obj, "output", outputObj);
}

cJSON* BuildSystemJson(const DeviceSystemBlock& sys, const CJsonPresetFile& file) {
  cJSON* obj = cJSON_CreateObject();
  for (const SystemArray& a : kSystemArrays)
    cJSON_AddItemToObject(obj, a.pKey,
                          a.pObject ? cJSON_CreateIntArray((file.*a.pObject).data(), 16)
                                    : ByteArray(sys.data() + a.nOffset, a.nLength));
  return obj;
}

std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[64];
  std::snprintf(text, sizeof text, "%4d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

// Marks the live image for the file and returns the copy the file carries: locked, the marker and
// the password stay in the image plain and only the copy's outputs are masked, with the marker
// and the EQ-band mode byte plain; open, the marker is a space. Nothing when the lock's password
// would read back as another one: such a file would load with a lock nobody can open. Caller
// holds the send lock.
std::optional<PresetImage> MaskedForFile(PresetImage& live, bool bLocked,
                                         std::optional<std::uint8_t> eqMode) {
  std::uint8_t* p = live.data();
  if (!bLocked) {
    p[lm::kLockMarkerOffset] = lm::kUnlockedMarker;
    return live;
  }
  if (!lm::PasswordSurvivesField(g_strLockPassword)) return std::nullopt;
  p[lm::kLockMarkerOffset] = lm::kLockMarker;
  if (eqMode) p[lm::kLockEqModeOffset] = *eqMode;
  lm::WriteLockPassword(live, g_strLockPassword);
  PresetImage copy = live;
  lm::XorOutputBlocks(copy);
  copy.data()[lm::kLockMarkerOffset] = lm::kLockMarker;
  copy.data()[lm::kLockEqModeOffset] = p[lm::kLockEqModeOffset];
  return copy;
}

// ---- Reading

// Copies an array of nLength numbers, or up to nMaxLength where its area is longer than the files
// write it, into as many bytes (low 8 bits of each). False when it is not an array, holds anything
// but numbers, or has another length: a short array would leave the rest of what the files
// write as it was, half loaded.
bool CopyBytes(const cJSON* arr, std::uint8_t* pDst, std::size_t nLength,
               std::size_t nMaxLength = 0) {
  if (!cJSON_IsArray(arr)) return false;
  const auto n = static_cast<std::size_t>(cJSON_GetArraySize(arr));
  if (n < nLength || n > std::max(nLength, nMaxLength)) return false;
  std::size_t i = 0;
  for (const cJSON* e = arr->child; e; e = e->next, ++i) {
    if (!cJSON_IsNumber(e)) return false;
    pDst[i] = static_cast<std::uint8_t>(e->valueint & 0xFF);
  }
  return true;
}

// Runs fn on the first nCount entries of the array key/key inside obj; false when either level is
// missing, the inner one is not an array or has fewer entries, or fn refuses an entry. Entries
// beyond nCount are not read.
template <typename Fn>
bool ForNested(const cJSON* obj, const char* key, int nCount, Fn fn) {
  const cJSON* inner = cJSON_GetObjectItem(cJSON_GetObjectItem(obj, key), key);
  if (!cJSON_IsArray(inner) || cJSON_GetArraySize(inner) < nCount) return false;
  int k = 0;
  for (const cJSON* e = inner->child; e && k < nCount; e = e->next, ++k)
    if (!fn(e, k)) return false;
  return true;
}

bool ReadGroup(const cJSON* group, PresetImage& img) {
  return CopyBytes(cJSON_GetObjectItem(group, "group_name"), img.name.data(),
                   PresetImage::kNameSize) &&
         ForNested(group, "music", kMusicInputs,
                   [&](const cJSON* e, int k) {
                     return CopyBytes(e, img.music[k].data(), kMusicInFile);
                   }) &&
         ForNested(group, "output", kOutputs, [&](const cJSON* e, int k) {
           return CopyBytes(e, img.out[k].data(), OutBlock::kSize);
         });
}

bool ReadSystem(const cJSON* system, DeviceSystemBlock& sys) {
  if (!cJSON_IsObject(system)) return false;
  for (const SystemArray& a : kSystemArrays) {
    if (a.pObject) continue;  // looked up and not used
    if (!CopyBytes(cJSON_GetObjectItem(system, a.pKey), sys.data() + a.nOffset, a.nLength,
                   a.nMaxLength))
      return false;
  }
  return true;
}

bool ReadText(const cJSON* obj, const char* key, std::string& out) {
  const cJSON* item = cJSON_GetObjectItem(obj, key);
  if (!cJSON_IsString(item)) return false;
  out = item->valuestring;
  return true;
}

bool ReadCompany(const cJSON* obj, CI& info) {
  if (!cJSON_IsObject(obj)) return false;
  for (const auto& [key, member] : kCompanyKeys)
    if (!ReadText(obj, key, info.*member)) return false;
  return true;
}

bool ReadDataInfo(const cJSON* obj, DI& info) {
  if (!cJSON_IsObject(obj)) return false;
  for (const DataKey& k : kDataKeys) {
    const cJSON* item = cJSON_GetObjectItem(obj, k.pKey);
    if (k.pText) {
      if (!ReadText(obj, k.pKey, info.*k.pText)) return false;
    } else if (k.pNumber) {
      if (!cJSON_IsNumber(item)) return false;
      info.*k.pNumber = item->valueint;
    } else {
      if (!cJSON_IsBool(item)) return false;
      info.*k.pFlag = cJSON_IsTrue(item);
    }
  }
  return true;
}

}  // namespace

CJsonPresetFile::CJsonPresetFile() {
  m_Rvt = {"RVT",
           "Digital signal processors for car audio",
           DeviceText("汽车音响数字信号处理器"),
           "Service",
           "RVT",
           "QQ",
           "000-00000000",
           "www.example.com",
           "RADARERU"};
  const std::string clientName = DeviceText("卢莫拉");
  m_Client = {g_strClientBrand, "ZN", clientName,     "000-00000000",
              clientName,       "QQ", "000-00000000", "www.example.com",
              "WEIXIN"};
  DataInfo& d = m_DataInfo;
  d.data_android_version = "ANTG-AV1.01";
  d.data_car_brand = "2016-02-30";
  d.data_car_type = DeviceText("轿车");
  d.data_eff_briefing = DeviceText("木吉他");
  d.data_encryption_bool = false;
  d.data_encryption_byte = 0;
  d.data_group_name = "Share";
  d.data_group_num = 0;
  d.data_head_data = 94;
  d.data_ios_version = "IOS-TG-V1.00";
  d.data_json_version = "RVT-JSON_V1.00";
  d.data_machine_type = g_strProductTag;
  d.data_mcu_version = "MPZN-CV3.00";
  d.data_pc_version = "PPZN-CV3.04";
  d.data_upload_time = "";
  d.data_user_info = "MC";
  d.data_user_mailbox = "";
  d.data_user_name = "User";
  d.data_user_tel = "00000000000";
}

void CJsonPresetFile::Scramble(std::span<std::uint8_t> bytes, int nBlockSize) {
  const std::size_t nBlock = nBlockSize > 0 ? static_cast<std::size_t>(nBlockSize) : bytes.size();
  for (std::size_t start = 0; start < bytes.size(); start += nBlock) {
    const std::size_t end = std::min(bytes.size(), start + nBlock);
    for (std::size_t k = 0; start + k < end; ++k) bytes[start + k] ^= static_cast<std::uint8_t>(k);
  }
}

std::vector<std::uint8_t> CJsonPresetFile::PrintScrambled(cJSON* root) const {
  std::vector<std::uint8_t> bytes;
  if (char* text = cJSON_Print(root)) {
    bytes.resize(std::strlen(text));
    std::memcpy(bytes.data(), text, bytes.size());
    cJSON_free(text);
  }
  Scramble(bytes, m_nBlockSize);
  return bytes;
}

std::vector<std::uint8_t> CJsonPresetFile::BuildPresetFile(DeviceSystemBlock& sys,
                                                           PresetImage& preset) {
  std::optional<PresetImage> img;
  DeviceSystemBlock sysCopy;
  {
    std::lock_guard lock(g_csSend);
    img = MaskedForFile(preset, g_bDataLocked, std::nullopt);
    sysCopy = sys;
  }
  if (!img) return {};
  m_DataInfo.data_upload_time = LocalTimeText();

  JsonPtr root(cJSON_CreateObject(), cJSON_Delete);
  cJSON_AddItemToObject(root.get(), "rvt", CompanyJson(m_Rvt));
  cJSON_AddItemToObject(root.get(), "client", CompanyJson(m_Client));
  cJSON_AddItemToObject(root.get(), "data_info", DataInfoJson(m_DataInfo));
  cJSON* data = cJSON_CreateObject();
  AddGroup(data, *img);
  cJSON_AddItemToObject(data, "system", BuildSystemJson(sysCopy, *this));
  cJSON_AddItemToObject(root.get(), "data", data);
  cJSON_AddItemToObject(root.get(), "fileType", cJSON_CreateString(kTypeSingle));
  return PrintScrambled(root.get());
}

std::vector<std::uint8_t> CJsonPresetFile::BuildAllPresetsFile() {
  auto presets = std::make_unique<std::array<PresetImage, 1 + kStoredPresets>>();
  DeviceSystemBlock sysCopy;
  {
    std::lock_guard lock(g_csSend);
    // The current preset's EQ-band mode byte takes the system's mode, and keeps it.
    auto cur = MaskedForFile(g_CurPreset, g_bDataLocked,
                             g_DevSys.system_data[DeviceSystemBlock::kEqBandMode]);
    if (!cur) return {};
    (*presets)[0] = *cur;
    std::copy(g_StoredPreset, g_StoredPreset + kStoredPresets, presets->begin() + 1);
    sysCopy = g_DevSys;
  }
  m_DataInfo.data_upload_time = LocalTimeText();

  JsonPtr root(cJSON_CreateObject(), cJSON_Delete);
  cJSON_AddItemToObject(root.get(), "rvt", CompanyJson(m_Rvt));
  cJSON_AddItemToObject(root.get(), "client", CompanyJson(m_Client));
  cJSON_AddItemToObject(root.get(), "data_info", DataInfoJson(m_DataInfo));
  cJSON_AddItemToObject(root.get(), "fileType", cJSON_CreateString(kTypeComplete));
  cJSON_AddItemToObject(root.get(), "system", BuildSystemJson(sysCopy, *this));
  cJSON* data = cJSON_CreateArray();
  for (const PresetImage& img : *presets) {
    cJSON* group = cJSON_CreateObject();
    AddGroup(group, img);
    cJSON_AddItemToArray(data, group);
  }
  cJSON_AddItemToObject(root.get(), "data", data);
  return PrintScrambled(root.get());
}

namespace {
FileResult WritePresetFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return !bytes.empty() && lumora::platform::WriteFileReplacing(path, bytes)
             ? FileResult::Ok()
             : FileResult::Fail(lumora::view::kSavePresetsFileError);
}
}  // namespace

FileResult CJsonPresetFile::SavePreset(DeviceSystemBlock& sys, PresetImage& preset,
                                       const std::string& path) {
  return WritePresetFile(path, BuildPresetFile(sys, preset));
}

FileResult CJsonPresetFile::SaveCurrentPreset(CKTV_Data* pData, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  {
    std::lock_guard lock(g_csSend);
    if (pData) pData->FillDeviceImage();
    bytes = BuildPresetFile(g_DevSys, g_CurPreset);
  }
  return WritePresetFile(path, bytes);
}

FileResult CJsonPresetFile::SaveAllPresets(const std::string& path) {
  const auto bytes = BuildAllPresetsFile();
  return !bytes.empty() && lumora::platform::WriteFileReplacing(path, bytes)
             ? FileResult::Ok()
             : FileResult::Fail(lumora::view::kSaveAllPresetsFileError);
}

FileResult CJsonPresetFile::LoadPreset(DeviceSystemBlock& sys, PresetImage& preset,
                                       const std::string& path) {
  const auto bytes = lumora::platform::ReadWholeFile(path, lumora::view::kMaxPresetFileSize);
  if (!bytes) return FileResult::Fail(lumora::view::kReadPresetsFileError);
  return ReadPresetFile(sys, preset, *bytes);
}

FileResult CJsonPresetFile::LoadAllPresets(const std::string& path) {
  const auto bytes = lumora::platform::ReadWholeFile(path, lumora::view::kMaxPresetFileSize);
  if (!bytes) return FileResult::Fail(lumora::view::kReadAllPresetsFileError);
  return ReadAllPresetsFile(*bytes);
}

FileResult CJsonPresetFile::Parse(std::span<const std::uint8_t> bytes, bool bAll,
                                  Scratch& s) const {
  std::vector<std::uint8_t> text(bytes.begin(), bytes.end());
  Scramble(text, m_nBlockSize);
  const JsonPtr root(cJSON_ParseWithLength(reinterpret_cast<const char*>(text.data()), text.size()),
                     cJSON_Delete);
  const FileResult refused = FileResult::Fail(bAll ? lumora::view::kReadAllPresetsFileError
                                                   : lumora::view::kReadPresetsFileError);
  const cJSON* r = root.get();
  if (!r || !ReadCompany(cJSON_GetObjectItem(r, "rvt"), s.info.rvt) ||
      !ReadCompany(cJSON_GetObjectItem(r, "client"), s.info.client) ||
      !ReadDataInfo(cJSON_GetObjectItem(r, "data_info"), s.info.data) ||
      !ReadText(r, "fileType", s.info.type))
    return refused;
  if (s.info.client.company_brand != g_strClientBrand ||
      s.info.data.data_machine_type != g_strProductTag ||
      s.info.type != (bAll ? kTypeComplete : kTypeSingle))
    return refused;

  const cJSON* data = cJSON_GetObjectItem(r, "data");
  if (!bAll) {
    if (!cJSON_IsObject(data) || !ReadGroup(data, s.cur) ||
        !ReadSystem(cJSON_GetObjectItem(data, "system"), s.sys))
      return refused;
    s.bCurLoaded = true;
  } else {
    if (!ReadSystem(cJSON_GetObjectItem(r, "system"), s.sys) || !cJSON_IsArray(data))
      return refused;
    // Every group is there: a missing one would leave a stored preset as it was.
    if (cJSON_GetArraySize(data) <= kStoredPresets) return refused;
    int g = 0;
    for (const cJSON* group = data->child; group && g <= kStoredPresets; group = group->next, ++g)
      if (!ReadGroup(group, g == 0 ? s.cur : s.stored[g - 1])) return refused;
    s.bCurLoaded = true;
  }
  // A locked preset arrives with its outputs masked except the marker and the EQ-band mode byte.
  if (s.bCurLoaded) lm::UnmaskLockedPreset(s.cur, lm::PlainLockBytes::kMarkerAndMode);
  if (m_valueCheck == lumora::view::FileValues::kChecked)
    if (auto bad = TakenValueOutOfRange(s, bAll)) return FileResult::OutOfRange(*bad);
  return FileResult::Ok();
}

std::optional<lm::ValueOutOfRange> CJsonPresetFile::TakenValueOutOfRange(const Scratch& s,
                                                                         bool bAll) {
  if (bAll) return lm::PresetFileOutOfRange({s.cur, s.sys, s.stored, kMusicInFile});
  // The single-preset load keeps the current input source: the file's is thrown away, so no
  // value of it is refused.
  DeviceSystemBlock taken = s.sys;
  taken.pc_source_set[0] = 0;
  return lm::PresetFileOutOfRange({s.cur, taken, {}, kMusicInFile});
}

void CJsonPresetFile::Commit(const Info& info) {
  m_Rvt = info.rvt;
  m_Client = info.client;
  m_DataInfo = info.data;
  fileType = info.type;
}

FileResult CJsonPresetFile::ReadPresetFile(DeviceSystemBlock& sys, PresetImage& preset,
                                           std::span<const std::uint8_t> bytes) {
  auto s = std::make_unique<Scratch>();
  {
    std::lock_guard lock(g_csSend);
    s->cur = preset;
    s->sys = sys;
  }
  const FileResult result = Parse(bytes, false, *s);
  if (!result) return result;
  {
    std::lock_guard lock(g_csSend);
    preset = s->cur;
    sys = s->sys;
    lm::TakeLoadedLock(preset);
  }
  Commit(s->info);
  return result;
}

FileResult CJsonPresetFile::ReadAllPresetsFile(std::span<const std::uint8_t> bytes) {
  auto s = std::make_unique<Scratch>();
  {
    std::lock_guard lock(g_csSend);
    s->cur = g_CurPreset;
    std::copy(g_StoredPreset, g_StoredPreset + kStoredPresets, s->stored.begin());
    s->sys = g_DevSys;
  }
  const FileResult result = Parse(bytes, true, *s);
  if (!result) return result;
  {
    std::lock_guard lock(g_csSend);
    g_CurPreset = s->cur;
    std::copy(s->stored.begin(), s->stored.end(), g_StoredPreset);
    g_DevSys = s->sys;
    if (s->bCurLoaded) lm::TakeLoadedLock(g_CurPreset);
  }
  Commit(s->info);
  return result;
}
