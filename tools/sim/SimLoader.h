#pragma once
// The processor's firmware loader: entered by the enter pattern, it checks every packet, keeps
// what was written so that a test can compare it with the image file, and restarts the device
// after applying and after the end packet.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/sim/SimFrame.h"

namespace lumora::sim {

// Step codes carried in byte 8 of a firmware packet.
inline constexpr std::uint8_t kFwApply = '6';
inline constexpr std::uint8_t kFwStart = '7';
inline constexpr std::uint8_t kFwData = '8';
inline constexpr std::uint8_t kFwEnd = '9';
inline constexpr std::uint8_t kFwErase = ':';
inline constexpr std::uint8_t kFwDspData = ';';
inline constexpr std::uint8_t kFwDspEnd = '<';

inline constexpr std::size_t kDspImageSize = 0x3FFFF;
inline constexpr std::size_t kDspChunk = 44;
inline constexpr std::size_t kMcuHeaderSize = 4;
inline constexpr std::size_t kMcuChunk = 48;
inline constexpr std::uint8_t kMcuCheckSeed = 0x12;

struct SimLoaderState {
  bool bActive = false;  // the device runs its loader
  int nEnterCount = 0;
  int nApplyCount = 0;
  bool bErased = false;
  std::vector<std::uint8_t> dsp;  // the DSP flash (empty until first erased)
  std::uint32_t nNextAddress = 0;
  bool bMcuStarted = false;
  std::vector<std::uint8_t> mcu;  // header and data as received, filler of the last packet included
  int nEndCount = 0;
  bool bFinished = false;  // the last update ended with a good end packet
};

class SimLoader {
 public:
  static bool IsLoaderCode(std::uint8_t byCode);

  // The enter pattern: true when the device was running its firmware and now restarts.
  bool Enter();

  struct Result {
    bool bAccepted = false;
    bool bRestart = false;
  };
  // One firmware packet (kind write, block type 9, code = step).
  Result Packet(const SimFrame& frame);

  const SimLoaderState& State() const { return m_state; }
  void Leave() { m_state.bActive = false; }

 private:
  bool DspData(const std::vector<std::uint8_t>& payload);
  bool End(const std::vector<std::uint8_t>& payload);

  SimLoaderState m_state;
};

}  // namespace lumora::sim
