// The device parameter image: the byte-exact copy of the processor's parameters that frames,
// replies and preset files read and write. Every block is an array of 8-byte slots; the item
// number of a one-item frame is its slot number. Multi-byte fields are little-endian. The blocks
// are plain byte arrays with named offsets, so a block or slot can be copied to and from the wire
// as it stands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace lumora::model {

inline constexpr std::size_t kSlotSize = 8;

// A fixed-size block of device bytes with slot and little-endian field access at the named
// offsets below.
template <std::size_t N>
struct ByteBlock {
  static constexpr std::size_t kSize = N;
  std::array<std::uint8_t, N> bytes{};

  constexpr std::uint8_t* data() { return bytes.data(); }
  constexpr const std::uint8_t* data() const { return bytes.data(); }
  constexpr std::uint8_t* Slot(int n) {
    return bytes.data() + static_cast<std::size_t>(n) * kSlotSize;
  }
  const std::uint8_t* Slot(int n) const {
    return bytes.data() + static_cast<std::size_t>(n) * kSlotSize;
  }
  constexpr std::uint8_t& operator[](std::size_t off) { return bytes[off]; }
  std::uint8_t operator[](std::size_t off) const { return bytes[off]; }
  std::uint16_t U16(std::size_t off) const {
    return static_cast<std::uint16_t>(bytes[off] | (bytes[off + 1] << 8));
  }
  std::int16_t I16(std::size_t off) const { return static_cast<std::int16_t>(U16(off)); }
  constexpr void SetU16(std::size_t off, unsigned v) {
    bytes[off] = static_cast<std::uint8_t>(v & 0xFF);
    bytes[off + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
};

// The five fields of a band slot: uint16 frequency, uint16 gain code, uint16 bandwidth index,
// byte slope, byte type. The record's meaning belongs to the filter chain; the image writes it
// only for its defaults.
constexpr void WriteBandSlot(std::uint8_t* pSlot, unsigned nFreq, unsigned nGain,
                             unsigned nBandwidth, unsigned nSlope, unsigned nType) {
  const unsigned words[3] = {nFreq, nGain, nBandwidth};
  for (int i = 0; i < 3; ++i) {
    pSlot[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
    pSlot[2 * i + 1] = static_cast<std::uint8_t>((words[i] >> 8) & 0xFF);
  }
  pSlot[6] = static_cast<std::uint8_t>(nSlope);
  pSlot[7] = static_cast<std::uint8_t>(nType);
}

// Offsets of the crossover item, the same in every block that has one (relative to the item).
struct XoverOffsets {
  static constexpr std::size_t kHpFreq = 0, kHpChar = 2, kHpSlope = 3;
  static constexpr std::size_t kLpFreq = 4, kLpChar = 6, kLpSlope = 7;
};

}  // namespace lumora::model

// One output channel (296 bytes).
struct OutBlock : lumora::model::ByteBlock<296> {
  static constexpr int kBands = 31;
  static constexpr int kLevelItem = 31, kXoverItem = 32, kMixItem = 33, kAuxItem = 34,
                       kLimiterItem = 35, kNameItem = 36;
  static constexpr std::size_t kOn = 248, kPolarity = 249, kLevel = 250, kDelay = 252,
                               kGeqMode = 254, kSpkType = 255;
  static constexpr std::size_t kXover = 256;  // XoverOffsets from here
  static constexpr std::size_t kHiMix = 264, kBtMixL = 270, kBtMixR = 271;
  static constexpr std::size_t kAuxMix = 272, kCompRatio = 278, kMixMask = 279;
  static constexpr std::size_t kLimLevel = 280, kLimAttack = 282, kLimRelease = 284, kHpOff = 286,
                               kLpOff = 287;
  static constexpr std::size_t kName = 288, kNameSize = 8;
};

// One music input (288 bytes).
struct MusicBlock : lumora::model::ByteBlock<288> {
  static constexpr int kBands = 31;
  static constexpr int kLevelItem = 31, kXoverItem = 32, kNoiseGateItem = 33, kSectionItem = 34,
                       kNameItem = 35;
  static constexpr std::size_t kPolarity = 249, kGeqMode = 250, kOn = 251, kDelay = 252,
                               kGain = 254;
  static constexpr std::size_t kXover = 256;
  static constexpr std::size_t kNoiseGate = 264;
  static constexpr std::size_t kSectLevel = 272, kSectA = 274, kSectB = 275;
  static constexpr std::size_t kName = 280, kNameSize = 8;
};

// The microphone input (112 bytes): the same pattern on 9 bands.
struct MicBlock : lumora::model::ByteBlock<112> {
  static constexpr int kBands = 9;
  static constexpr int kLevelItem = 9, kXoverItem = 10, kNoiseGateItem = 11, kSectionItem = 12,
                       kNameItem = 13;
  static constexpr std::size_t kStageLevel = 72, kPolarity = 73, kMode = 74, kOn = 75, kDelay = 76,
                               kGain = 78;
  static constexpr std::size_t kXover = 80;
  static constexpr std::size_t kNoiseGate = 88;
  static constexpr std::size_t kSectLevel = 96, kSectA = 98, kSectB = 99;
  static constexpr std::size_t kName = 104, kNameSize = 8;
};

// The effect parameters (152 bytes); the effect uses band slots 0..2.
struct EffectBlock : lumora::model::ByteBlock<152> {
  static constexpr int kBandSlots = 15, kBands = 3;
  static constexpr int kXoverItem = 15, kGroupAItem = 16, kGroupBItem = 17, kNameItem = 18;
  static constexpr std::size_t kXover = 120;
  static constexpr std::size_t kA1 = 128, kA2 = 129, kA3 = 130, kA4 = 131, kA5 = 134;
  static constexpr std::size_t kB1 = 136, kB2 = 137, kB3 = 138, kB4 = 139, kB5 = 140, kB6 = 143;
  static constexpr std::size_t kName = 144, kNameSize = 8;
};

inline constexpr int kMusicInputs = 6;
inline constexpr int kOutputs = 8;
inline constexpr int kStoredPresets = 6;

// One preset in device layout (4,392 bytes).
struct PresetImage {
  static constexpr std::size_t kNameSize = 16;
  // Byte offsets of the parts within the image.
  static constexpr std::size_t kNameOffset = 0, kUnusedOffset = 16, kEffectOffset = 32,
                               kMicOffset = 184, kMusicOffset = 296, kOutOffset = 2024;

  std::array<std::uint8_t, 16> name;    // up to 15 characters, space-filled, byte 15 = 0
  std::array<std::uint8_t, 16> unused;  // carried unchanged
  EffectBlock effect;
  MicBlock mic;
  std::array<MusicBlock, kMusicInputs> music;  // block type 3, channels 0..5
  std::array<OutBlock, kOutputs> out;          // block type 4, channels 0..7

  static constexpr std::size_t kSize = 4392;
  std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(this); }
  const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(this); }
};

// The device's system settings (118 bytes), exchanged as block-type-9 items.
struct DeviceSystemBlock {
  std::array<std::uint8_t, 12> version;            // item 4, read only
  std::array<std::uint8_t, 66> sound_delay_field;  // item 64
  std::array<std::uint8_t, 8> pc_source_set;       // item 2
  std::array<std::uint8_t, 8> system_data;         // item 5
  std::array<std::uint8_t, 8> system_spk_type;     // item 6
  std::array<std::uint8_t, 8> cur_password_data;   // item 52 (byte 0 only)
  std::array<std::uint8_t, 8> system_extra;        // item 8

  static constexpr std::size_t kSize = 118;
  static constexpr std::size_t kVersionOffset = 0, kSoundDelayOffset = 12, kPcSourceSetOffset = 78,
                               kSystemDataOffset = 86, kSpkTypeOffset = 94,
                               kCurPasswordOffset = 102, kSystemExtraOffset = 110;
  // Byte of sound_delay_field holding the selected sound-field button 0..3.
  static constexpr std::size_t kSoundFieldButton = 64;
  // Bytes of system_data.
  static constexpr std::size_t kMasterVolume = 0, kSourceSwitched = 4, kMasterOn = 6,
                               kEqBandMode = 7;

  std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(this); }
  const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(this); }
};

// Where a system item lies in DeviceSystemBlock: item 52 is one byte, item 64 its 66 bytes, items
// 2, 4, 5, 6 and 8 their fields. Any other item number gives nothing.
struct SystemItemSpan {
  std::size_t offset;
  std::size_t size;
};
std::optional<SystemItemSpan> FindSystemItem(int nItem);

// The current preset (device playing it, pages editing it).
extern PresetImage g_CurPreset;
// The six presets stored on the device (numbered 1..6 on the wire).
extern PresetImage g_StoredPreset[kStoredPresets];
// The device's system settings.
extern DeviceSystemBlock g_DevSys;
// Written by the GUI thread and, under the send lock g_csSend, by the I/O worker; no lock of its
// own. InitData gives them their first content before any other thread exists.

// Factory output tables: 31-band and 10-band mode.
extern const std::array<OutBlock, kOutputs> g_DefOutBlock31;
extern const std::array<OutBlock, kOutputs> g_DefOutBlock10;

// Copies the factory output blocks over g_CurPreset: outputs 1..6 from the 10-band table when the
// EQ-band mode byte of system_data is set, else from the 31-band table; outputs 7 and 8 always
// from the 31-band table.
// Takes the send lock.
void LoadDefaultOutputBlocks();

// Crossover of each output as kept in the speaker-map file.
struct XoverRec {
  std::uint16_t hp_freq;
  std::uint8_t hp_char;
  std::uint8_t hp_slope;
  std::uint16_t lp_freq;
  std::uint8_t lp_char;
  std::uint8_t lp_slope;

  // To and from the 8-byte crossover item of an output block (XoverOffsets).
  static XoverRec FromItem(const std::uint8_t* rec) {
    using X = lumora::model::XoverOffsets;
    return {static_cast<std::uint16_t>(rec[X::kHpFreq] | (rec[X::kHpFreq + 1] << 8)),
            rec[X::kHpChar],
            rec[X::kHpSlope],
            static_cast<std::uint16_t>(rec[X::kLpFreq] | (rec[X::kLpFreq + 1] << 8)),
            rec[X::kLpChar],
            rec[X::kLpSlope]};
  }
  void ToItem(std::uint8_t* rec) const {
    using X = lumora::model::XoverOffsets;
    rec[X::kHpFreq] = static_cast<std::uint8_t>(hp_freq & 0xFF);
    rec[X::kHpFreq + 1] = static_cast<std::uint8_t>(hp_freq >> 8);
    rec[X::kHpChar] = hp_char;
    rec[X::kHpSlope] = hp_slope;
    rec[X::kLpFreq] = static_cast<std::uint8_t>(lp_freq & 0xFF);
    rec[X::kLpFreq + 1] = static_cast<std::uint8_t>(lp_freq >> 8);
    rec[X::kLpChar] = lp_char;
    rec[X::kLpSlope] = lp_slope;
  }
};
extern XoverRec g_OutMapXover[kOutputs];

static_assert(sizeof(OutBlock) == 296 && sizeof(MusicBlock) == 288 && sizeof(MicBlock) == 112 &&
              sizeof(EffectBlock) == 152);
static_assert(sizeof(PresetImage) == PresetImage::kSize);
static_assert(offsetof(PresetImage, effect) == PresetImage::kEffectOffset &&
              offsetof(PresetImage, mic) == PresetImage::kMicOffset &&
              offsetof(PresetImage, music) == PresetImage::kMusicOffset &&
              offsetof(PresetImage, out) == PresetImage::kOutOffset);
static_assert(sizeof(DeviceSystemBlock) == DeviceSystemBlock::kSize);
static_assert(offsetof(DeviceSystemBlock, sound_delay_field) ==
                  DeviceSystemBlock::kSoundDelayOffset &&
              offsetof(DeviceSystemBlock, pc_source_set) == DeviceSystemBlock::kPcSourceSetOffset &&
              offsetof(DeviceSystemBlock, system_data) == DeviceSystemBlock::kSystemDataOffset &&
              offsetof(DeviceSystemBlock, system_spk_type) == DeviceSystemBlock::kSpkTypeOffset &&
              offsetof(DeviceSystemBlock, cur_password_data) ==
                  DeviceSystemBlock::kCurPasswordOffset &&
              offsetof(DeviceSystemBlock, system_extra) == DeviceSystemBlock::kSystemExtraOffset);
