/*
 * Builds and keeps one channel's filter chain: bands in index order, then a high-pass, then a
 * low-pass, so the last two elements are always the crossovers. Each builder clears the chain and
 * appends filters inside a DeferUpdate scope. Layout gives each shown element its plot rectangle
 * and the curve its x positions, and SumResponse adds the elements' responses into y positions.
 * PackBand and UnpackBand move one element to and from its band record.
 */
#include "model/KTVEQ.h"

#include <algorithm>

#include "model/DeviceImage.h"

using lumora::platform::Rect;

namespace {
// Pixel offsets of the plot: kLeft is added to every curve x, kTop to every summed y.
constexpr int kLeft = 40;
constexpr int kTop = 10;
// Far beyond any curve, near enough for pixel arithmetic in int.
constexpr double kSumLimit = 1e5;
// Graph kinds of the effect block's crossovers and of an output's low-pass.
constexpr int kEffectGraphKind = 8, kOutputLowPassGraphKind = 12;
// Elements that 10-band mode hides on the graph.
constexpr int kFirstHidden = 10, kLastHidden = 30;

// Read at each call, so a change of the device's band-mode byte affects every chain's next Layout.
bool TenBandMode() { return g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] != 0; }
}  // namespace

CFilter& CKTVEQ::Append() {
  m_filters.push_back(std::make_unique<CFilter>());
  return *m_filters.back();
}

void CKTVEQ::AppendInputCrossover(int nType, int nXoverItem, int nHz) {
  CFilter& f = Append();
  CFilter::DeferUpdate defer(f);
  f.SetType(nType);
  // Slope before characteristic: a slope call after Bessel would turn the filter Butterworth (see
  // BuildThreeBands).
  f.SetSlope(0, true);
  f.SetCharacteristic(CFilter::kBessel, true);
  f.SetBand(false);
  f.SetFreq(nHz, true);
  f.SetIndex(nXoverItem);
}

void CKTVEQ::BuildBands(int nLast, int nXoverItem, int nLpHz) {
  DeleteAll();
  for (int i = 0; i <= nLast; ++i) {
    CFilter& f = Append();
    CFilter::DeferUpdate defer(f);
    f.SetFreq(g_nBandFreq15[i], true);
    // Only the edge bands are shelves. The microphone's BuildEq(8, 10) gives bands 0..8, with band
    // 0 a low shelf and band 8 a high shelf, and the chain ends at element 10.
    if (i == 0 || i == nLast) {
      f.SetSlope(0, true);
      f.SetType(i == 0 ? CFilter::kLowShelf : CFilter::kHighShelf);
    }
    f.SetIndex(i);
  }
  AppendInputCrossover(CFilter::kHighPass, nXoverItem, 20);
  AppendInputCrossover(CFilter::kLowPass, nXoverItem, nLpHz);
}

void CKTVEQ::BuildBandsMixed(int nLast, int nXoverItem, int nLpHz) {
  DeleteAll();
  for (int i = 0; i <= nLast; ++i) {
    CFilter& f = Append();
    CFilter::DeferUpdate defer(f);
    // Music inputs build with nLast 30: bands 0..14 take the 15-band table, bands 15..30 take the
    // third-octave entry at the same index, and elements 31 and 32 are the crossovers.
    f.SetFreq(i <= 14 ? g_nBandFreq15[i] : g_nThirdOctFreq[i], true);
    f.SetIndex(i);
  }
  AppendInputCrossover(CFilter::kHighPass, nXoverItem, 20);
  AppendInputCrossover(CFilter::kLowPass, nXoverItem, nLpHz);
}

void CKTVEQ::AppendCrossover(int nType, int nXoverItem, int nHz, int nGraphKind, bool bBessel) {
  CFilter& f = Append();
  CFilter::DeferUpdate defer(f);
  f.SetType(nType);
  f.SetBand(false);
  if (bBessel) f.SetCharacteristic(CFilter::kBessel, true);
  // The effect block sets its frequency as an edit, the output as a load; offline, at start-up,
  // both leave the filter clean.
  f.SetFreq(nHz, bBessel);
  f.SetIndex(nXoverItem);
  f.SetGraphKind(nGraphKind);
}

void CKTVEQ::BuildThreeBands(int nLast, int nXoverItem, int nLpHz) {
  DeleteAll();
  for (int i = 0; i <= nLast; ++i) {
    CFilter& f = Append();
    CFilter::DeferUpdate defer(f);
    f.SetFreq(g_nBandFreq3[i], true);
    f.SetIndex(i);
  }
  // Bessel at the slope they have (0): no slope call, which would make them Butterworth.
  AppendCrossover(CFilter::kHighPass, nXoverItem, 20, kEffectGraphKind, true);
  AppendCrossover(CFilter::kLowPass, nXoverItem, nLpHz, kEffectGraphKind, true);
}

void CKTVEQ::BuildGraphicBands(int nLastBand, int nXoverItem, int nHpGraphKind, int nHpHz,
                               int nLpHz) {
  DeleteAll();
  // Set before the table choice below, as ShowsTenBands reads it together with m_nOwner.
  m_bOutputChain = true;
  // The table is picked once, at build time; a later change of the band mode does not rebuild the
  // frequencies.
  const int* table = ShowsTenBands() ? g_nThirdOctFreqB : g_nThirdOctFreq;
  for (int i = 0; i <= nLastBand; ++i) {
    CFilter& f = Append();
    CFilter::DeferUpdate defer(f);
    f.SetFreq(table[i], true);
    f.SetIndex(i);
  }
  AppendCrossover(CFilter::kHighPass, nXoverItem, nHpHz, nHpGraphKind, false);
  AppendCrossover(CFilter::kLowPass, nXoverItem, nLpHz, kOutputLowPassGraphKind, false);
}

const std::uint8_t* CKTVEQ::PackBand(int i) {
  // Every call overwrites the one m_Record, so a caller must use the bytes before packing again.
  BandRecord::FromFilter(*GetAt(i)).Write(m_Record);
  return m_Record;
}

void CKTVEQ::UnpackBand(const std::uint8_t* pRec, int i) {
  const BandRecord r = BandRecord::Read(pRec);
  CFilter& f = *GetAt(i);
  CFilter::DeferUpdate defer(f);
  f.SetGainIndex(r.nGainCode - BandRecord::kGainCodeOffset);
  f.SetBandwidthIndex(r.nBandwidth);
  f.SetSlope(r.nSlope, true);
  f.SetType(r.nType);
  // Frequency set as a load, then the sent frequency stepped, which leaves the band clean as the
  // header states.
  f.SetFreq(r.nFreq, false);
  f.StepSentFreq(false);
}

void CKTVEQ::Sum(double dSum[kGraphPoints]) const {
  // Crossovers are summed with the bands, so the curve shows the whole chain.
  std::fill(dSum, dSum + kGraphPoints, 0.0);
  for (const auto& f : m_filters)
    for (int i = 0; i < kGraphPoints; ++i) dSum[i] += f->m_dResponse[i];
  for (int i = 0; i < kGraphPoints; ++i) dSum[i] = std::clamp(dSum[i], -kSumLimit, kSumLimit);
}

void CKTVEQ::SumResponse() {
  double s[kGraphPoints];
  Sum(s);
  for (int i = 0; i < kGraphPoints; ++i) {
    // Only y is written here; x comes from Layout, which must run first.
    m_ptCurve[i].y = GainToY(s[i], m_nGraphHeight) + kTop;
    m_ptfCurve[i].y = GainToYF(s[i], m_nGraphHeight) + static_cast<float>(kTop);
  }
}

void CKTVEQ::SumResponseFloat() {
  double s[kGraphPoints];
  Sum(s);
  for (int i = 0; i < kGraphPoints; ++i)
    m_ptfCurve[i].y = GainToYF(s[i], m_nGraphHeight) + static_cast<float>(kTop);
}

void CKTVEQ::Layout(Rect rcGraph) {
  m_nGraphHeight = rcGraph.Height();
  m_nGraphWidth = rcGraph.Width();
  for (int i = 0; i < kGraphPoints; ++i)
    m_ptCurve[i] = {FreqToX(g_dGraphFreq[i], m_nGraphWidth) + kLeft, m_nGraphHeight / 2};
  // Every element is cleared first, so one skipped below keeps an empty rectangle.
  for (auto& f : m_filters) f->SetGraphRect({});
  // Bands the output page does not show keep an empty plot, which parks their handles in the
  // corner left of and above the plot: the graph offers only what the page edits.
  const bool tenBand = ShowsTenBands();
  for (int i = 0; i < GetSize(); ++i) {
    // On an output chain built with 30 bands, elements 10..30 are skipped, while bands 0..9 and
    // the crossovers 31 and 32 stay on the graph.
    if (tenBand && i >= kFirstHidden && i <= kLastHidden) continue;
    GetAt(i)->SetGraphRect(rcGraph);
  }
}

// m_nOwner above 5 means outputs 7 and 8, counting owners from 0.
bool CKTVEQ::ShowsTenBands() const { return TenBandMode() || (m_bOutputChain && m_nOwner > 5); }

void CKTVEQ::CopyFrom(const CKTVEQ& src) {
  const int n = std::min(GetSize(), src.GetSize());
  for (int i = 0; i < n; ++i) GetAt(i)->CopyFrom(*src.GetAt(i));
}

bool CKTVEQ::Serialize(lumora::platform::Archive& ar) {
  // Checked before any element reads: 33 elements need 33 × 48 = 1584 bytes, and less returns
  // false with the chain unchanged.
  if (ar.IsLoading() &&
      ar.Remaining() < m_filters.size() * static_cast<std::size_t>(CFilter::kSerializedSize))
    return false;
  for (auto& f : m_filters)
    if (!f->Serialize(ar)) return false;
  return true;
}
