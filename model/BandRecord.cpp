/*
 * Converts between filter settings and the 8-byte little-endian band record.
 */
#include "model/BandRecord.h"

#include "model/Filter.h"

namespace {
// Sign-extends the 16-bit value: bytes 0xFF 0xFF give -1, while 0x58 0x02 give 600.
int ReadS16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }
void WriteU16(std::uint8_t* p, int v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
}  // namespace

BandRecord BandRecord::FromFilter(const CFilter& f) {
  BandRecord r;
  // The filter's code is offset by 400. Code 230 becomes 630, which is +3.0 dB by the record's
  // scale.
  r.nGainCode = f.IsBypassed() ? kZeroGainCode : f.GetGainCode() + kGainCodeOffset;
  r.nFreq = f.GetSentFreq();
  r.nBandwidth = f.GetBandwidthIndex();
  r.nSlope = f.GetSlopeByte();
  r.nType = f.GetTypeByte();
  return r;
}

BandRecord BandRecord::Read(const std::uint8_t* pRec) {
  // Brace order follows the members (frequency, gain, bandwidth, slope, type), which matches the
  // byte offsets Write uses.
  return {ReadS16(pRec), ReadS16(pRec + 2), ReadS16(pRec + 4), pRec[6], pRec[7]};
}

void BandRecord::Write(std::uint8_t* pRec) const {
  WriteU16(pRec, nFreq);
  WriteU16(pRec + 2, nGainCode);
  WriteU16(pRec + 4, nBandwidth);
  pRec[6] = static_cast<std::uint8_t>(nSlope);
  pRec[7] = static_cast<std::uint8_t>(nType);
}
