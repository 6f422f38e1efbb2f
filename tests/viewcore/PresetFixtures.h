// Hand-built preset-file fixtures, written from the byte layouts and the key lists (never by the
// program's writers), and a snapshot of everything a load may change.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "view/core/JsonPresetFile.h"
#include "view/core/LumoraDoc.h"

namespace fixture {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kKey = 0x5C;
inline constexpr std::size_t kMarker = 2312;  // output 1's name byte 0

// A preset full of distinct bytes, unlocked, whose crossover items lie in their tables.
inline PresetImage Pattern(int seed) {
  PresetImage p;
  std::uint8_t* d = p.data();
  for (std::size_t i = 0; i < PresetImage::kSize; ++i)
    d[i] = static_cast<std::uint8_t>((i * 31 + seed * 7 + 1) & 0xFF);
  for (int k = 0; k < 8; ++k) {
    std::uint8_t* x = d + 2024 + 296 * k + 256;
    x[2] = static_cast<std::uint8_t>((k + seed) % 3);  // hp characteristic
    x[3] = static_cast<std::uint8_t>((k + seed) % 9);  // hp slope
    x[6] = static_cast<std::uint8_t>((k + 1) % 3);
    x[7] = static_cast<std::uint8_t>((k + 2) % 9);
  }
  d[kMarker] = ' ';
  return p;
}

inline DeviceSystemBlock PatternSystem(int seed) {
  DeviceSystemBlock s;
  for (std::size_t i = 0; i < DeviceSystemBlock::kSize; ++i)
    s.data()[i] = static_cast<std::uint8_t>((i * 13 + seed) & 0xFF);
  for (int k = 0; k < 8; ++k) s.data()[94 + k] = static_cast<std::uint8_t>((k * 3 + seed) % 27);
  s.data()[86 + 7] = 0;  // 31-band mode
  return s;
}

inline void PutU16(std::uint8_t* p, unsigned v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// A preset whose every value lies in the ranges the pages take, still distinct by seed: bands,
// levels, delays, roles and crossovers written from the layout; the rest patterned.
inline PresetImage InRange(int seed) {
  PresetImage p = Pattern(seed);
  std::uint8_t* d = p.data();
  const auto bands = [seed](std::uint8_t* pBlock) {
    for (int b = 0; b < 31; ++b) {
      std::uint8_t* r = pBlock + 8 * b;
      PutU16(r, static_cast<unsigned>(20 + 600 * b + seed));             // frequency
      PutU16(r + 2, static_cast<unsigned>(480 + (7 * b + seed) % 241));  // gain code
      PutU16(r + 4, static_cast<unsigned>((9 * b + seed) % 296));        // bandwidth index
      r[6] = static_cast<std::uint8_t>((b + seed) % 2);                  // shelf slope
      r[7] = static_cast<std::uint8_t>((b + seed) % 3);                  // type
    }
  };
  for (int k = 0; k < 6; ++k) {
    std::uint8_t* m = d + 296 + 288 * k;
    bands(m);
    m[249] = static_cast<std::uint8_t>((k + seed + 1) % 2);         // phase
    m[250] = static_cast<std::uint8_t>((k + seed) % 2);             // EQ mode
    m[251] = static_cast<std::uint8_t>((k + seed) % 2);             // on
    PutU16(m + 252, static_cast<unsigned>((50 * k + seed) % 355));  // delay
    PutU16(m + 254, static_cast<unsigned>(100 * k + seed));         // level
    m[264] = static_cast<std::uint8_t>((17 * k + seed) % 101);      // noise gate
  }
  for (int k = 0; k < 8; ++k) {
    std::uint8_t* o = d + 2024 + 296 * k;
    bands(o);
    o[248] = 1;
    o[249] = static_cast<std::uint8_t>((k + seed) % 2);
    PutU16(o + 250, static_cast<unsigned>(300 + 10 * k + seed));  // level
    PutU16(o + 252, static_cast<unsigned>(40 * k + seed));        // delay
    o[254] = static_cast<std::uint8_t>((k + seed) % 2);
    o[255] = static_cast<std::uint8_t>((3 * k + seed) % 25);  // role
    PutU16(o + 256, static_cast<unsigned>(20 + 50 * k + seed));
    o[258] = static_cast<std::uint8_t>((k + seed) % 3);
    o[259] = static_cast<std::uint8_t>((k + seed) % 4);
    PutU16(o + 260, static_cast<unsigned>(20000 - 500 * k - seed));
    o[262] = static_cast<std::uint8_t>((k + 1) % 3);
    o[263] = static_cast<std::uint8_t>((k + 2) % 4);
    for (int i = 0; i < 14; ++i) o[264 + i] = static_cast<std::uint8_t>((7 * i + k + seed) % 101);
    o[278] = static_cast<std::uint8_t>((k * 20 + seed) % 192);      // compressor ratio
    PutU16(o + 280, static_cast<unsigned>((50 * k + seed) % 421));  // limiter level
    PutU16(o + 282, static_cast<unsigned>((25 * k + seed) % 207));  // attack
    PutU16(o + 284, static_cast<unsigned>(600 * k + seed));         // release
  }
  d[kMarker] = ' ';
  return p;
}

// A system block whose values lie in the ranges the pages take.
inline DeviceSystemBlock InRangeSystem(int seed) {
  DeviceSystemBlock s = PatternSystem(seed);
  std::uint8_t* d = s.data();
  const std::uint8_t sysData[8] = {
      static_cast<std::uint8_t>(40 + seed % 20), 0, 9, 50, 0, 60, 1, 0};
  std::memcpy(d + 86, sysData, 8);
  d[78] = static_cast<std::uint8_t>(seed % 7);
  for (int i = 2; i < 8; ++i) d[78 + i] = static_cast<std::uint8_t>((seed + 5 * i) % 67);
  for (int k = 0; k < 8; ++k) d[94 + k] = static_cast<std::uint8_t>((k * 3 + seed) % 25);
  return s;
}

// Locks a plain preset as a lock would leave it in the image.
inline void MarkLocked(PresetImage& p, std::uint8_t eqMode, const char* password) {
  p.data()[kMarker] = '!';
  p.data()[kMarker + 1] = eqMode;
  std::memcpy(p.data() + kMarker + 2, password, 6);
}

// ---- JSON text, written key by key.

inline std::string Key(const std::string& k, bool bUpper) {
  std::string s = k;
  if (bUpper)
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return "\"" + s + "\":";
}

inline std::string Nums(const std::uint8_t* p, std::size_t n) {
  std::string s = "[";
  for (std::size_t i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(p[i]);
  return s + "]";
}

struct JsonSpec {
  bool bUpper = false;
  std::string brand = "49";
  std::string machine = "VantrelV2";
  std::string type = "single";
  PresetImage cur = Pattern(1);  // output arrays taken as they stand (mask them yourself)
  std::array<PresetImage, 6> stored = {Pattern(2), Pattern(3), Pattern(4),
                                       Pattern(5), Pattern(6), Pattern(7)};
  DeviceSystemBlock sys = PatternSystem(9);
};

// A spec whose presets and system block lie in range.
inline JsonSpec InRangeSpec(const std::string& type) {
  JsonSpec j;
  j.type = type;
  j.cur = InRange(1);
  for (int i = 0; i < 6; ++i) j.stored[static_cast<std::size_t>(i)] = InRange(2 + i);
  j.sys = InRangeSystem(9);
  return j;
}

inline std::string Company(const std::string& name, const std::string& brand, bool up) {
  const char* keys[] = {"company_briefing_en", "company_briefing_zh", "company_contacts",
                        "company_name",        "company_qq",          "company_tel",
                        "company_web",         "company_weixin"};
  std::string s = "{" + Key("company_brand", up) + "\"" + brand + "\"";
  for (const char* k : keys) s += "," + Key(k, up) + "\"" + name + "-" + k + "\"";
  return s + "}";
}

inline std::string DataInfoText(const std::string& machine, bool up) {
  const char* texts[] = {"data_android_version", "data_car_brand",   "data_car_type",
                         "data_eff_briefing",    "data_group_name",  "data_ios_version",
                         "data_json_version",    "data_mcu_version", "data_pc_version",
                         "data_upload_time",     "data_user_info",   "data_user_mailbox",
                         "data_user_name",       "data_user_tel"};
  std::string s = "{" + Key("data_machine_type", up) + "\"" + machine + "\"";
  for (const char* k : texts) s += "," + Key(k, up) + "\"file-" + k + "\"";
  s += "," + Key("data_encryption_bool", up) + "true";
  s += "," + Key("data_encryption_byte", up) + "7";
  s += "," + Key("data_group_num", up) + "3";
  s += "," + Key("data_head_data", up) + "95";
  return s + "}";
}

inline std::string Group(const PresetImage& p, bool up) {
  std::string s = "{" + Key("group_name", up) + Nums(p.data(), 16);
  s += "," + Key("music", up) + "{" + Key("music", up) + "[";
  for (int k = 0; k < 6; ++k) s += (k ? "," : "") + Nums(p.data() + 296 + 288 * k, 112);
  s += "]}," + Key("output", up) + "{" + Key("output", up) + "[";
  for (int k = 0; k < 8; ++k) s += (k ? "," : "") + Nums(p.data() + 2024 + 296 * k, 296);
  return s + "]}}";
}

inline std::string System(const DeviceSystemBlock& sys, bool up) {
  const std::uint8_t zeros[16] = {};
  const std::uint8_t* d = sys.data();
  return "{" + Key("cur_password_data", up) + Nums(d + 102, 8) + "," + Key("eff_group_name", up) +
         Nums(zeros, 16) + "," + Key("out_led", up) + Nums(zeros, 16) + "," +
         Key("pc_source_set", up) + Nums(d + 78, 8) + "," + Key("sound_delay_field", up) +
         Nums(d + 12, 50) + "," + Key("system_data", up) + Nums(d + 86, 8) + "," +
         Key("system_group_name", up) + Nums(zeros, 16) + "," + Key("system_spk_type", up) +
         Nums(d + 94, 16) + "}";
}

inline std::string Head(const JsonSpec& j) {
  return "{" + Key("rvt", j.bUpper) + Company("maker", "RVT", j.bUpper) + "," +
         Key("client", j.bUpper) + Company("client", j.brand, j.bUpper) + "," +
         Key("data_info", j.bUpper) + DataInfoText(j.machine, j.bUpper);
}

inline std::string SingleText(const JsonSpec& j) {
  std::string g = Group(j.cur, j.bUpper);
  g.pop_back();  // the single file's "data" also holds "system"
  return Head(j) + "," + Key("data", j.bUpper) + g + "," + Key("system", j.bUpper) +
         System(j.sys, j.bUpper) + "}," + Key("fileType", j.bUpper) + "\"" + j.type + "\"}";
}

inline std::string AllText(const JsonSpec& j) {
  std::string s = Head(j) + "," + Key("fileType", j.bUpper) + "\"" + j.type + "\"," +
                  Key("system", j.bUpper) + System(j.sys, j.bUpper) + "," + Key("data", j.bUpper) +
                  "[" + Group(j.cur, j.bUpper);
  for (const PresetImage& p : j.stored) s += "," + Group(p, j.bUpper);
  return s + "]}";
}

// The file's bytes: each byte XORed with its offset mod 256.
inline Bytes Scrambled(const std::string& text) {
  Bytes b(text.begin(), text.end());
  for (std::size_t i = 0; i < b.size(); ++i) b[i] ^= static_cast<std::uint8_t>(i & 0xFF);
  return b;
}

// ---- Byte files.

inline void Append(Bytes& b, const void* p, std::size_t n) {
  const auto* c = static_cast<const std::uint8_t*>(p);
  b.insert(b.end(), c, c + n);
}

inline Bytes ShortString(const std::string& s) {
  Bytes b{static_cast<std::uint8_t>(s.size())};
  Append(b, s.data(), s.size());
  return b;
}

// The 24 settings bytes of a binary all-presets file, numbered 100.. so each lands visibly.
inline std::array<std::uint8_t, 24> BinarySettings() {
  std::array<std::uint8_t, 24> s{};
  for (int i = 0; i < 24; ++i) s[i] = static_cast<std::uint8_t>(100 + i);
  for (int k = 0; k < 8; ++k) s[15 + k] = static_cast<std::uint8_t>(k * 3);  // roles
  return s;
}

// A binary all-presets file from its layout: identifier, six stored presets, the current preset
// as given, and the 24 settings taken in file order from the system block.
inline Bytes BinaryAllPresets(const std::string& id, const std::array<PresetImage, 6>& stored,
                              const PresetImage& cur, const DeviceSystemBlock& sys) {
  Bytes b = ShortString(id);
  for (const PresetImage& p : stored) Append(b, p.data(), PresetImage::kSize);
  Append(b, cur.data(), PresetImage::kSize);
  const std::uint8_t* s = sys.data();
  const std::size_t src = DeviceSystemBlock::kPcSourceSetOffset;
  const std::size_t data = DeviceSystemBlock::kSystemDataOffset;
  for (std::size_t at : {src, data + 2, data + 0, data + 1, src + 1, data + 3}) b.push_back(s[at]);
  Append(b, s + src + 2, 6);
  Append(b, s + data + 4, 3);
  Append(b, s + DeviceSystemBlock::kSpkTypeOffset, 8);
  b.push_back(s[DeviceSystemBlock::kSystemExtraOffset + 1]);
  return b;
}

// ---- Everything a load may change.

struct LoadedState {
  Bytes cur, stored, sys, xover;
  bool bLocked = false, bUnlocked = false, bOld = false;
  std::string password;
  CJsonPresetFile::CompanyInfo rvt, client;
  CJsonPresetFile::DataInfo info;
  std::string type;
  bool operator==(const LoadedState&) const = default;
};

inline LoadedState Capture(const CJsonPresetFile& json) {
  LoadedState s;
  s.cur.assign(g_CurPreset.data(), g_CurPreset.data() + PresetImage::kSize);
  for (const PresetImage& p : g_StoredPreset) Append(s.stored, p.data(), PresetImage::kSize);
  s.sys.assign(g_DevSys.data(), g_DevSys.data() + DeviceSystemBlock::kSize);
  Append(s.xover, g_OutMapXover, sizeof g_OutMapXover);
  s.bLocked = g_bDataLocked;
  s.bUnlocked = g_bUnlocked;
  s.password = g_strLockPassword;
  s.bOld = g_bOldAllPresets;
  s.rvt = json.m_Rvt;
  s.client = json.m_Client;
  s.info = json.m_DataInfo;
  s.type = json.fileType;
  return s;
}

// Distinct content in every place a load writes, so "unchanged" means something.
inline void FillLoadedState() {
  g_CurPreset = Pattern(40);
  for (int i = 0; i < 6; ++i) g_StoredPreset[i] = Pattern(41 + i);
  g_DevSys = PatternSystem(50);
  for (int k = 0; k < 8; ++k)
    g_OutMapXover[k] = {static_cast<std::uint16_t>(100 + k), 1, 2, 20000, 0, 3};
  g_bDataLocked = true;
  g_bUnlocked = true;
  g_strLockPassword = "kept01";
}

// Runs a load that must be refused: it gives the message in both languages and changes nothing.
template <typename Load>
void ExpectRefused(const CJsonPresetFile& json, const char* en, const char* cn, Load load) {
  const LoadedState before = Capture(json);
  const lumora::view::FileResult r = load();
  EXPECT_FALSE(r);
  EXPECT_STREQ(r.msg.pEn, en);
  EXPECT_STREQ(r.msg.pCn, cn);
  EXPECT_TRUE(Capture(json) == before);
}

}  // namespace fixture
