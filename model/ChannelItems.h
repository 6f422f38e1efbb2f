// Slot writers and readers that every channel block shares: band records, the crossover item
// (the same layout in the microphone, music, output and effect blocks), 16-bit fields and the
// 8-byte name fields. The channels call them under g_csSend, as they write the shared image.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CKTVEQ;

namespace lumora::model {

inline std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void WriteU16(std::uint8_t* p, unsigned v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// Band records of elements 0..nBands-1 into the first nBands slots of a block, each as it is sent
// now (no shared scratch record, so the walk may pack while another chain is packed).
void WriteBandSlots(std::uint8_t* pBlock, const CKTVEQ& eq, int nBands);
void WriteBandSlot(std::uint8_t* pBlock, const CKTVEQ& eq, int nBand);
// Elements 0..nBands-1 from their records; leaves them clean.
void LoadBandSlots(const std::uint8_t* pBlock, CKTVEQ& eq, int nBands);

// CFilter::StepSentFreq (b) on every element: wipes marks, but a frequency on its way keeps
// stepping.
void StepAllFilters(CKTVEQ& eq, bool b);

// The crossover item: per filter (high-pass first) the frequency last sent, the
// characteristic and the slope.
void WriteCrossoverRecord(std::uint8_t* pRec, const CKTVEQ& eq);
// Sets both crossover filters from the item, in step with the device and not marked.
void LoadCrossoverRecord(const std::uint8_t* pRec, CKTVEQ& eq);

// Writes a name into an 8-byte name field. A name that fills the field goes in as its 8 bytes
// (a name read in full from a device or file must survive every later save); a longer one is
// refused as StringToField refuses it: "Char len error!", field unchanged, false.
bool NameToField(std::uint8_t* pField, int nWidth, std::string_view s);

}  // namespace lumora::model
