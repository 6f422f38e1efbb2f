/*
 * Checks each firmware-update packet against the loader's state and keeps what it writes. Enter
 * starts a fresh update, and Packet reports for each step whether it was accepted and whether the
 * device restarts. Apply must come before erase, start and end, erase before DSP data, and start
 * before MCU data. End leaves the loader only when the DSP flash, if erased, is fully written and
 * the MCU check byte matches.
 */
#include "tools/sim/SimLoader.h"

#include <algorithm>

namespace lumora::sim {
namespace {
constexpr std::size_t kControlPayload = 16;

bool AllZero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}
}  // namespace

// The seven step codes are consecutive characters, so one range test covers them all.
bool SimLoader::IsLoaderCode(std::uint8_t byCode) {
  return byCode >= kFwApply && byCode <= kFwDspEnd;
}

// Counted even when refused; a fresh entry forgets the last update's progress but keeps the DSP
// flash and the apply count.
bool SimLoader::Enter() {
  ++m_state.nEnterCount;
  if (m_state.bActive) return false;
  m_state.bActive = true;
  m_state.bErased = false;
  m_state.nNextAddress = 0;
  m_state.bMcuStarted = false;
  m_state.mcu.clear();
  m_state.bFinished = false;
  return true;
}

// Any frame arriving outside the loader, or one that is not a system-block write, comes back
// neither accepted nor restarting.
SimLoader::Result SimLoader::Packet(const SimFrame& frame) {
  const std::vector<std::uint8_t>& p = frame.payload;
  if (!m_state.bActive || frame.byKind != kKindWrite || frame.byType != kTypeSystem) return {};
  switch (frame.byCode) {
    case kFwApply:
      if (p.size() != kControlPayload || !AllZero(p)) return {};
      ++m_state.nApplyCount;
      return {true, true};
    case kFwErase:
      if (p.size() != kControlPayload || !AllZero(p) || m_state.nApplyCount == 0) return {};
      m_state.dsp.assign(kDspImageSize, 0xFF);
      m_state.bErased = true;
      m_state.nNextAddress = 0;
      return {true, false};
    case kFwDspData:
      return {DspData(p), false};
    case kFwStart:
      if (p.size() != kMcuHeaderSize || m_state.nApplyCount == 0) return {};
      m_state.mcu = p;
      m_state.bMcuStarted = true;
      return {true, false};
    case kFwData:
      if (p.size() != kMcuChunk || !m_state.bMcuStarted) return {};
      m_state.mcu.insert(m_state.mcu.end(), p.begin(), p.end());
      return {true, false};
    case kFwEnd:
      if (!End(p)) return {};
      return {true, true};
    case kFwDspEnd:
      return {p.size() <= kControlPayload, false};
    default:
      return {};
  }
}

bool SimLoader::DspData(const std::vector<std::uint8_t>& p) {
  if (!m_state.bErased || p.size() != 4 + kDspChunk) return false;
  // The packet opens with a little-endian address; it must follow the last packet without a gap.
  const std::uint32_t nAddress =
      p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  if (nAddress != m_state.nNextAddress || nAddress >= kDspImageSize) return false;
  // Example: with 10 bytes left before the image size, 10 bytes are copied and the other 34 must
  // be zero.
  const std::size_t nUsed = std::min(kDspChunk, kDspImageSize - nAddress);
  // The last packet is filled up with zeros beyond the image.
  if (!AllZero(std::span(p).subspan(4 + nUsed))) return false;
  std::copy_n(p.begin() + 4, nUsed, m_state.dsp.begin() + nAddress);
  // Advances by a whole chunk even after the last, partial packet, which leaves the counter at or
  // past the image size, as End requires.
  m_state.nNextAddress += kDspChunk;
  return true;
}

bool SimLoader::End(const std::vector<std::uint8_t>& p) {
  if (p.size() != 1 || m_state.nApplyCount == 0) return false;
  if (m_state.bErased && m_state.nNextAddress < kDspImageSize) return false;
  if (m_state.bMcuStarted) {
    if (m_state.mcu.size() <= kMcuHeaderSize) return false;
    // The sender's check covers the image bytes only; the filler 0xFF bytes of the last packet
    // are unknown in number, and only their parity changes the XOR.
    const std::uint8_t byAll =
        kMcuCheckSeed ^ XorBytes(std::span(m_state.mcu).subspan(kMcuHeaderSize));
    // Example: three 0xFF fillers XOR to 0xFF, so the sender's byte equals byAll ^ 0xFF; an even
    // count leaves byAll unchanged.
    const bool bFilled = m_state.mcu.back() == 0xFF;
    if (p[0] != byAll && !(bFilled && p[0] == (byAll ^ 0xFF))) return false;
  }
  ++m_state.nEndCount;
  m_state.bFinished = true;
  m_state.bActive = false;
  return true;
}

}  // namespace lumora::sim
