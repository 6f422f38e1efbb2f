// The 8-byte record in which a band or crossover filter travels to and from the device, sits in
// a slot of the device image and is kept in preset files. Little-endian:
//   0  u16  frequency last sent, Hz
//   2  s16  gain code: 400 + 0.1 dB steps from -20 dB (600 = 0 dB); 600 for a bypassed band
//   4  u16  bandwidth index: 0 = 0.05 octave, step 0.01
//   6  u8   slope
//   7  u8   type: 0 PEQ, 1 low shelf, 2 high shelf
// The 16-bit fields are read back as signed values; every value in use is below 32768.
#pragma once

#include <cstdint>

class CFilter;

struct BandRecord {
  static constexpr int kSize = 8;
  // Gain code of a band at 0 dB, and of every bypassed band.
  static constexpr int kZeroGainCode = 600;
  static constexpr int kGainCodeOffset = 400;

  int nFreq = 0;
  int nGainCode = kZeroGainCode;
  int nBandwidth = 0;
  int nSlope = 0;
  int nType = 0;

  // The record of a filter as it is sent now.
  static BandRecord FromFilter(const CFilter& f);
  static BandRecord Read(const std::uint8_t* pRec);
  void Write(std::uint8_t* pRec) const;
};
