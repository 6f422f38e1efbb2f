#pragma once
// Where the processor keeps each block: one preset image and the system block, in the same layout
// as the frames carry them.
#include <array>
#include <cstddef>
#include <cstdint>

namespace lumora::sim {

inline constexpr std::size_t kPresetImageSize = 4392;
inline constexpr std::size_t kSystemBlockSize = 118;
inline constexpr int kStoredPresets = 6;

using SimPresetImage = std::array<std::uint8_t, kPresetImageSize>;
using SimSystemBlock = std::array<std::uint8_t, kSystemBlockSize>;

inline constexpr std::size_t kNameSize = 16;
inline constexpr std::size_t kEffectOffset = 32;
inline constexpr std::size_t kEffectBlockSize = 152;
inline constexpr std::size_t kEffectFrameSize = 96;  // only the first 96 bytes travel
inline constexpr std::size_t kMicOffset = 184;
inline constexpr std::size_t kMicBlockSize = 112;
inline constexpr std::size_t kMusicOffset = 296;
inline constexpr std::size_t kMusicBlockSize = 288;
inline constexpr int kMusicInputs = 6;
inline constexpr std::size_t kOutOffset = 2024;
inline constexpr std::size_t kOutBlockSize = 296;
inline constexpr int kOutputs = 8;
inline constexpr std::size_t kSlotSize = 8;

// System block regions.
inline constexpr std::size_t kVersionOffset = 0;
inline constexpr std::size_t kVersionSize = 12;
inline constexpr std::size_t kSoundFieldOffset = 12;
inline constexpr std::size_t kSoundFieldSize = 66;
inline constexpr std::size_t kSourceSetOffset = 78;
inline constexpr std::size_t kSystemDataOffset = 86;
inline constexpr std::size_t kSpeakerTypeOffset = 94;
inline constexpr std::size_t kCurPresetOffset = 102;
inline constexpr std::size_t kSystemExtraOffset = 110;
inline constexpr std::size_t kMasterOnIndex = 6;  // byte of the system data

}  // namespace lumora::sim
