// The filter chain of one channel: its EQ bands, then its high-pass, then its low-pass. Builds
// the chain in the layout of its channel, sums the filters' responses into the channel's curve,
// lays the filters out on the response graph, copies and stores the chain, and converts a band
// to and from its 8-byte band record. GUI thread, except PackBand, which the change walk also
// calls (see Filter.h); the walk should pack under the send lock, as m_Record is shared.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/BandRecord.h"
#include "model/Filter.h"
#include "platform/Archive.h"
#include "platform/Geometry.h"

// A curve point in floating point, drawn with anti-aliasing.
struct PointF {
  float x = 0;
  float y = 0;
};

class CKTVEQ {
 public:
  CKTVEQ() = default;
  CKTVEQ(const CKTVEQ&) = delete;
  CKTVEQ& operator=(const CKTVEQ&) = delete;

  // Builders: bands 0..nLast, then the high-pass and the low-pass. Run at start-up, offline.
  // Microphone: 9 bands of the 15-band table, low shelf first and high shelf last.
  void BuildBands(int nLast, int nXoverItem, int nLpHz);
  // Music input: the 15-band table, then the third-octave table from band 15 on.
  void BuildBandsMixed(int nLast, int nXoverItem, int nLpHz);
  // Effect block: 100 Hz, 1 kHz and 10 kHz.
  void BuildThreeBands(int nLast, int nXoverItem, int nLpHz);
  // Output channel: third-octave bands; crossovers Linkwitz-Riley 6 dB/Oct until set.
  void BuildGraphicBands(int nLastBand, int nXoverItem, int nHpGraphKind, int nHpHz, int nLpHz);

  int GetSize() const { return static_cast<int>(m_filters.size()); }
  CFilter* GetAt(int i) const { return m_filters[static_cast<std::size_t>(i)].get(); }
  CFilter* operator[](int i) const { return GetAt(i); }
  CFilter* GetHighPass() const { return GetAt(GetSize() - 2); }
  CFilter* GetLowPass() const { return GetAt(GetSize() - 1); }

  // Packs element i into m_Record and returns it (valid until the next pack on this chain).
  const std::uint8_t* PackBand(int i);
  // Sets element i from a record, recomputing its response once; leaves the band clean.
  void UnpackBand(const std::uint8_t* pRec, int i);

  // The summed curve of every element, into the integer and float points / the float points.
  void SumResponse();
  void SumResponseFloat();
  // Graph geometry for the plot rectangle; in 10-band mode, and on outputs 7 and 8 always,
  // elements 10..30 get none.
  void Layout(lumora::platform::Rect rcGraph);
  // Only bands 1-10 are edited: the 10-band mode, and outputs 7 and 8 in either mode.
  bool ShowsTenBands() const;

  // Both chains must have the same layout.
  void CopyFrom(const CKTVEQ& src);
  // Every element in order, 48 bytes each, no count. Loading needs the whole chain in the
  // archive: a short one fails and changes nothing.
  bool Serialize(lumora::platform::Archive& ar);
  void DeleteAll() { m_filters.clear(); }

  lumora::platform::Point m_ptCurve[kGraphPoints];
  PointF m_ptfCurve[kGraphPoints];
  int m_nGraphHeight = 0;
  int m_nGraphWidth = 0;
  int m_nOwner = 0;
  std::uint8_t m_Record[BandRecord::kSize] = {};

 private:
  CFilter& Append();
  // The microphone's and music input's crossovers: Bessel at slope 0, graph kind 0.
  void AppendInputCrossover(int nType, int nXoverItem, int nHz);
  // The effect block's (Bessel) and the output's crossovers.
  void AppendCrossover(int nType, int nXoverItem, int nHz, int nGraphKind, bool bBessel);
  // Sum of the elements' responses at every grid point, kept within int pixel range.
  void Sum(double dSum[kGraphPoints]) const;

  std::vector<std::unique_ptr<CFilter>> m_filters;
  // Set by the output builder: m_nOwner then names an output.
  bool m_bOutputChain = false;
};
