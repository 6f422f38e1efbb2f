#include "view/core/LumoraDoc.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/PresetLock.h"
#include "model/ValueRanges.h"
#include "platform/ByteReader.h"
#include "platform/FileIo.h"

bool g_bOldAllPresets = false;

namespace {

using lumora::platform::ByteReader;
using lumora::view::FileResult;

const bool g_bResetRegistered = [] {
  lumora::model::AddGlobalsReset([] { g_bOldAllPresets = false; });
  return true;
}();

// An identifier in the class library's string archive form: a length byte, or 0xFF and a u16,
// 0xFFFF and a u32; 0xFFFE announces UTF-16 text whose length follows again. Nothing when the
// bytes run out or the text cannot be an identifier (UTF-16 outside ASCII).
std::optional<std::string> ReadArchivedString(ByteReader& r) {
  bool bWide = false;
  std::uint32_t nLen = 0;
  for (int nForm = 0; nForm < 2; ++nForm) {
    std::uint8_t b = 0;
    if (!r.U8(b)) return std::nullopt;
    nLen = b;
    if (b != 0xFF) break;
    std::uint16_t w = 0;
    if (!r.U16(w)) return std::nullopt;
    nLen = w;
    if (w == 0xFFFE && !bWide) {
      bWide = true;
      continue;
    }
    if (w == 0xFFFF && !r.U32(nLen)) return std::nullopt;
    break;
  }
  const std::size_t nUnit = bWide ? 2 : 1;
  if (nLen > r.Remaining() / nUnit) return std::nullopt;
  std::string text(nLen, '\0');
  for (std::uint32_t i = 0; i < nLen; ++i) {
    if (bWide) {
      std::uint16_t u = 0;
      r.U16(u);
      if (u >= 0x80) return std::nullopt;
      text[i] = static_cast<char>(u);
    } else {
      std::uint8_t c = 0;
      r.U8(c);
      text[i] = static_cast<char>(c);
    }
  }
  return text;
}

void AppendArchivedString(std::vector<std::uint8_t>& out, const std::string& s) {
  out.push_back(static_cast<std::uint8_t>(s.size()));  // identifiers are short
  out.insert(out.end(), s.begin(), s.end());
}

void AppendU16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Settings of the all-presets file: 24 bytes, each run to its place in the system block.
struct SettingsRun {
  std::size_t nSysOffset;
  std::size_t nSize;
};
constexpr SettingsRun kSettingsRuns[] = {
    {DeviceSystemBlock::kPcSourceSetOffset + 0, 1}, {DeviceSystemBlock::kSystemDataOffset + 2, 1},
    {DeviceSystemBlock::kSystemDataOffset + 0, 2},  {DeviceSystemBlock::kPcSourceSetOffset + 1, 1},
    {DeviceSystemBlock::kSystemDataOffset + 3, 1},  {DeviceSystemBlock::kPcSourceSetOffset + 2, 6},
    {DeviceSystemBlock::kSystemDataOffset + 4, 3},  {DeviceSystemBlock::kSpkTypeOffset, 8},
    {DeviceSystemBlock::kSystemExtraOffset + 1, 1},
};
constexpr std::size_t kSettingsSize = 24;

struct AllPresetsScratch {
  std::array<PresetImage, kStoredPresets> stored;
  PresetImage cur;
  std::array<std::uint8_t, kSettingsSize> settings;
};

// Older generations carried other things in the output names; blank them all.
void BlankOutputNames(PresetImage& preset) {
  for (OutBlock& out : preset.out)
    std::fill_n(out.data() + OutBlock::kName, OutBlock::kNameSize, ' ');
}

}  // namespace

FileResult CLumoraDoc::SerializeAllPresets(const std::string& path) {
  const auto bytes = lumora::platform::ReadWholeFile(path, lumora::view::kMaxPresetFileSize);
  if (!bytes) return FileResult::Fail(lumora::view::kReadAllPresetsFileError);
  return ReadAllPresets(*bytes);
}

FileResult CLumoraDoc::ReadAllPresets(std::span<const std::uint8_t> bytes) {
  const FileResult refused = FileResult::Fail(lumora::view::kReadAllPresetsFileError);
  ByteReader r(bytes);
  const auto id = ReadArchivedString(r);
  if (!id) return refused;
  bool bOld = false;
  if (*id != kAllFileIdCurrent) {
    bOld = std::find_if(std::begin(kAllFileIdsOlder), std::end(kAllFileIdsOlder),
                        [&](const char* s) { return *id == s; }) != std::end(kAllFileIdsOlder);
    if (!bOld) return refused;
  }

  auto s = std::make_unique<AllPresetsScratch>();
  for (PresetImage& p : s->stored) r.Read(p.data(), PresetImage::kSize);
  r.Read(s->cur.data(), PresetImage::kSize);
  r.Read(s->settings.data(), kSettingsSize);
  // Bytes after the settings are not the layout's: they are left unread.
  if (r.Failed()) return refused;

  if (bOld) {
    // A slot never written is told by the zeros the file holds: blanked before the check, it
    // would look written, and its zero bands would refuse the file.
    for (PresetImage& p : s->stored)
      if (!lumora::model::IsSlotNeverWritten(p)) BlankOutputNames(p);
    BlankOutputNames(s->cur);
  }
  lumora::model::UnmaskLockedPreset(s->cur);
  {
    std::lock_guard lock(g_csSend);
    DeviceSystemBlock sys = g_DevSys;
    const std::uint8_t* pIn = s->settings.data();
    for (const SettingsRun& run : kSettingsRuns) {
      std::memcpy(sys.data() + run.nSysOffset, pIn, run.nSize);
      pIn += run.nSize;
    }
    if (m_valueCheck == lumora::view::FileValues::kChecked)
      if (auto bad = lumora::model::PresetFileOutOfRange({s->cur, sys, s->stored}))
        return FileResult::OutOfRange(*bad);
    if (bOld)
      for (PresetImage& p : s->stored) BlankOutputNames(p);  // the slots never written too
    std::copy(s->stored.begin(), s->stored.end(), g_StoredPreset);
    g_CurPreset = s->cur;
    g_DevSys = sys;
    lumora::model::TakeLoadedLock(g_CurPreset);
  }
  g_bOldAllPresets = false;  // see its declaration
  return FileResult::Ok();
}

namespace {
FileResult WriteTableFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return lumora::platform::WriteFileReplacing(path, bytes)
             ? FileResult::Ok()
             : FileResult::Fail(lumora::view::kSaveOutputMapError);
}
}  // namespace

FileResult CLumoraDoc::SaveTableFile(CKTV_Data* pData, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  {
    std::lock_guard lock(g_csSend);
    if (pData) pData->StoreCrossovers();
    bytes = BuildTableFile();
  }
  return WriteTableFile(path, bytes);
}

FileResult CLumoraDoc::SerializeTableFile(const std::string& path, bool bStoring) {
  if (bStoring) return WriteTableFile(path, BuildTableFile());
  const auto bytes = lumora::platform::ReadWholeFile(path, lumora::view::kMaxPresetFileSize);
  if (!bytes) return FileResult::Fail(lumora::view::kReadOutputMapError);
  return ReadTableFile(*bytes);
}

std::vector<std::uint8_t> CLumoraDoc::BuildTableFile() const {
  std::vector<std::uint8_t> out;
  out.reserve(kMapFileSize);
  AppendArchivedString(out, kMapId);
  std::lock_guard lock(g_csSend);
  out.insert(out.end(), g_DevSys.system_spk_type.begin(), g_DevSys.system_spk_type.end());
  // The file keeps the slope before the characteristic, the other way round from the table.
  for (const XoverRec& x : g_OutMapXover) {
    AppendU16(out, x.hp_freq);
    out.push_back(x.hp_slope);
    out.push_back(x.hp_char);
    AppendU16(out, x.lp_freq);
    out.push_back(x.lp_slope);
    out.push_back(x.lp_char);
  }
  return out;
}

FileResult CLumoraDoc::ReadTableFile(std::span<const std::uint8_t> bytes) {
  const FileResult refused = FileResult::Fail(lumora::view::kReadOutputMapError);
  ByteReader r(bytes);
  const auto id = ReadArchivedString(r);
  if (!id || (*id != kMapId && *id != kMapIdOther)) return refused;
  std::array<std::uint8_t, kOutputs> roles{};
  r.Read(roles.data(), roles.size());
  std::array<XoverRec, kOutputs> xovers{};
  for (XoverRec& x : xovers) {
    r.U16(x.hp_freq);
    r.U8(x.hp_slope);
    r.U8(x.hp_char);
    r.U16(x.lp_freq);
    r.U8(x.lp_slope);
    r.U8(x.lp_char);
  }
  // As with the all-presets file, bytes after the eight records are left unread.
  if (r.Failed()) return refused;
  if (m_valueCheck == lumora::view::FileValues::kChecked)
    if (auto bad = lumora::model::SpeakerMapOutOfRange(roles, xovers))
      return FileResult::OutOfRange(*bad);

  std::lock_guard lock(g_csSend);
  g_DevSys.system_spk_type = roles;
  std::copy(xovers.begin(), xovers.end(), g_OutMapXover);
  return FileResult::Ok();
}
