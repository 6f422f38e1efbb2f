/*
 * Applies an edit made on one output to that output and to the other members of its link group,
 * then announces it as kOutputEdited with the stored sender. Each edit takes g_csSend and resolves
 * the output through OutputOf, which gives null for a bad number. It changes the output first,
 * then walks LinkedOutputs in output order. Band and crossover values go through EditFilter using
 * a FilterValue get/set pair. Level and delay move each member by the same step, clipped to range,
 * and crossover frequencies are kept from passing the other crossover. The announcement is made
 * once the lock scope has closed.
 */
#include "model/OutputGroupEdits.h"

#include <algorithm>

#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/ModelEvents.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"

namespace lumora::model {

namespace {

// Bands are numbered 0..30, so the two crossovers can take the numbers 31 and 32 just past them.
constexpr int kOutputs = 8, kBands = 31;
// Filters past the bands, numbered as the response graph numbers them.
constexpr int kHighPassFilter = 31, kLowPassFilter = 32;

// GetOutput can still give null for an in-range number, so callers test the result.
CKTV_OutData* OutputOf(const CKTV_Data& data, int nOutput) {
  return nOutput >= 0 && nOutput < kOutputs ? data.GetOutput(nOutput) : nullptr;
}

// Numbers 31 and 32 map to the crossovers and 0..30 to bands; any other number gives null.
CFilter* FilterOf(const CKTV_OutData& o, int nFilter) {
  if (nFilter == kHighPassFilter) return o.GetHighPass();
  if (nFilter == kLowPassFilter) return o.GetLowPass();
  return nFilter >= 0 && nFilter < kBands ? o.GetBand(nFilter) : nullptr;
}

CFilter* CrossoverOf(const CKTV_OutData& o, bool bHigh) {
  return FilterOf(o, bHigh ? kHighPassFilter : kLowPassFilter);
}

// fn on every other output of nOutput's group; the caller holds the send lock.
template <class Fn>
void ForEachMember(const CKTV_Data& data, int nOutput, Fn fn) {
  // LinkedOutputs leaves nOutput out, so fn never sees the edited output, and outputs that resolve
  // to null are skipped.
  for (int i : LinkedOutputs(nOutput))
    if (CKTV_OutData* o = OutputOf(data, i)) fn(*o);
}

// nHz for o's crossover, kept from passing o's other crossover.
int KeptApart(const CKTV_OutData& o, bool bHigh, int nHz) {
  // The high pass is capped at the low pass frequency and the low pass is floored at the high pass
  // frequency. For example, with the low pass at 200, a high-pass request of 500 becomes 200; with
  // the high pass at 150, a low-pass request of 100 becomes 150.
  const CFilter* other = CrossoverOf(o, !bHigh);
  if (!other) return nHz;
  return bHigh ? std::min(nHz, other->GetFreq()) : std::max(nHz, other->GetFreq());
}

void SetKeptApart(const CKTV_OutData& o, bool bHigh, int nHz) {
  // Nothing changes unless both crossovers exist.
  if (CFilter* p = CrossoverOf(o, bHigh); p && CrossoverOf(o, !bHigh))
    p->SetFreq(KeptApart(o, bHigh, nHz), true);
}

// One value of a filter, as an edit reads and writes it.
struct FilterValue {
  // These are plain function pointers, so the captureless lambdas below convert to them and each
  // table entry can be constexpr.
  int (*get)(const CFilter&);
  void (*set)(CFilter&, int);
};

// Only the edited output's value is compared: when it already equals nValue, or the output or
// filter is missing, nothing changes and the result is false. Otherwise each member that has the
// filter gets the same absolute value.
bool EditFilter(const CKTV_Data& data, int nOutput, int nFilter, int nValue,
                const FilterValue& value) {
  SendLock lock(g_csSend);
  const CKTV_OutData* out = OutputOf(data, nOutput);
  CFilter* f = out ? FilterOf(*out, nFilter) : nullptr;
  if (!f || value.get(*f) == nValue) return false;
  value.set(*f, nValue);
  ForEachMember(data, nOutput, [&](CKTV_OutData& o) {
    if (CFilter* p = FilterOf(o, nFilter)) value.set(*p, nValue);
  });
  return true;
}

constexpr FilterValue kFrequency{[](const CFilter& f) { return f.GetFreq(); },
                                 [](CFilter& f, int n) { f.SetFreq(n, true); }};
constexpr FilterValue kBandwidth{[](const CFilter& f) { return f.GetBandwidthIndex(); },
                                 [](CFilter& f, int n) { f.SetBandwidthIndex(n); }};
constexpr FilterValue kGain{[](const CFilter& f) { return f.GetGainCode(); },
                            [](CFilter& f, int n) { f.SetGainIndex(n); }};
constexpr FilterValue kShape{[](const CFilter& f) { return f.GetType(); },
                             [](CFilter& f, int n) { f.SetEqType(n); }};
constexpr FilterValue kSlope{[](const CFilter& f) { return f.GetSlope(); },
                             [](CFilter& f, int n) { f.SetSlope(n, true); }};
constexpr FilterValue kCharacteristic{[](const CFilter& f) { return f.GetCharacteristic(); },
                                      [](CFilter& f, int n) { f.SetCharacteristic(n, true); }};

bool IsBand(int nBand) { return nBand >= 0 && nBand < kBands; }

}  // namespace

// The group includes nOutput itself, in output order, and is empty for a bad number. With
// g_nLinkGroup starting {1, 1, 2}, output 1 gives {0, 1}.
std::vector<int> LinkGroupOf(int nOutput) {
  std::vector<int> v;
  if (nOutput < 0 || nOutput >= kOutputs) return v;
  for (int i = 0; i < kOutputs; ++i)
    if (g_nLinkGroup[i] == g_nLinkGroup[nOutput]) v.push_back(i);
  return v;
}

std::vector<int> LinkedOutputs(int nOutput) {
  std::vector<int> v = LinkGroupOf(nOutput);
  std::erase(v, nOutput);
  return v;
}

// The value moves by the step the edited value took, clipped to range. With old 600 and new 650, a
// value of 500 becomes 550; with nMax 1000, a value of 980 becomes 1000 rather than 1030.
int ShiftClipped(int nValue, int nOld, int nNew, int nMin, int nMax) {
  return std::clamp(nValue + (nNew - nOld), nMin, nMax);
}

OutputGroupEdits::OutputGroupEdits(CKTV_Data& data, ModelEvents& events, const void* pSender)
    : m_data(data), m_events(events), m_pSender(pSender) {}

CKTV_OutData* OutputGroupEdits::Output(int nOutput) const { return OutputOf(m_data, nOutput); }

void OutputGroupEdits::Announce(int nOutput) {
  m_events.Dispatch(ModelNotice{ModelEvent::kOutputEdited, nOutput, 0, m_pSender});
}

// The edit result is passed through, so each setter can test and announce in one return
// expression.
bool OutputGroupEdits::Announced(int nOutput, bool bEdited) {
  if (bEdited) Announce(nOutput);
  return bEdited;
}

// IsBand rejects 31 and 32, so band setters cannot reach the crossovers through FilterOf.
bool OutputGroupEdits::SetBandFrequency(int nOutput, int nBand, int nHz) {
  return IsBand(nBand) && Announced(nOutput, EditFilter(m_data, nOutput, nBand, nHz, kFrequency));
}

bool OutputGroupEdits::SetBandBandwidth(int nOutput, int nBand, int nIndex) {
  return IsBand(nBand) &&
         Announced(nOutput, EditFilter(m_data, nOutput, nBand, nIndex, kBandwidth));
}

bool OutputGroupEdits::SetBandGain(int nOutput, int nBand, int nCode) {
  return IsBand(nBand) && Announced(nOutput, EditFilter(m_data, nOutput, nBand, nCode, kGain));
}

bool OutputGroupEdits::SetBandShape(int nOutput, int nBand, int nShape) {
  return IsBand(nBand) && Announced(nOutput, EditFilter(m_data, nOutput, nBand, nShape, kShape));
}

bool OutputGroupEdits::SetShelfSlope(int nOutput, int nBand, int nSlope) {
  return IsBand(nBand) && Announced(nOutput, EditFilter(m_data, nOutput, nBand, nSlope, kSlope));
}

void OutputGroupEdits::SetBandBypass(int nOutput, int nBand, bool bBypass) {
  {
    SendLock lock(g_csSend);
    const CKTV_OutData* out = Output(nOutput);
    CFilter* f = out && IsBand(nBand) ? out->GetBand(nBand) : nullptr;
    if (!f) return;
    f->SetBypass(bBypass);
    // Members take the bypass the filter reports after the set, not the requested one.
    const bool bBypassed = f->IsBypassed();
    ForEachMember(m_data, nOutput, [&](CKTV_OutData& o) {
      if (CFilter* p = o.GetBand(nBand)) p->SetBypass(bBypassed);
    });
  }
  Announce(nOutput);
}

void OutputGroupEdits::CopyBandToGroup(int nOutput, int nBand) {
  {
    SendLock lock(g_csSend);
    const CKTV_OutData* out = Output(nOutput);
    const CFilter* f = out && IsBand(nBand) ? out->GetBand(nBand) : nullptr;
    if (!f) return;
    // Only frequency, bandwidth and gain are copied; shape, slope and bypass stay as each member
    // has them.
    const int nHz = f->GetFreq(), nBw = f->GetBandwidthIndex(), nGain = f->GetGainCode();
    ForEachMember(m_data, nOutput, [&](CKTV_OutData& o) {
      CFilter* p = o.GetBand(nBand);
      if (!p) return;
      // Each setter computes the band's response again: only what differs is set.
      if (p->GetFreq() != nHz) p->SetFreq(nHz, true);
      if (p->GetBandwidthIndex() != nBw) p->SetBandwidthIndex(nBw);
      if (p->GetGainCode() != nGain) p->SetGainIndex(nGain);
    });
  }
  Announce(nOutput);
}

void OutputGroupEdits::SetGroupAllBypass(int nOutput, bool bBypass) {
  CKTV_OutData* out = Output(nOutput);
  if (!out) return;
  {
    SendLock lock(g_csSend);
    out->SetAllBandsBypass(bBypass);
    // Only the edited output recomputes its all-bypassed state; members just have their bands set.
    out->UpdateAllBypassed();
    ForEachMember(m_data, nOutput, [&](CKTV_OutData& o) { o.SetAllBandsBypass(bBypass); });
  }
  Announce(nOutput);
}

bool OutputGroupEdits::SetCrossoverType(int nOutput, bool bHigh, int nType) {
  const int nFilter = bHigh ? kHighPassFilter : kLowPassFilter;
  // Negative types are rejected; EditFilter returns false when the type is already the current
  // one, so no announcement follows.
  return nType >= 0 &&
         Announced(nOutput, EditFilter(m_data, nOutput, nFilter, nType, kCharacteristic));
}

void OutputGroupEdits::SetCrossoverSlope(int nOutput, bool bHigh, int nSlope) {
  // kCrossoverOff is the OFF request, one past the real slopes; anything above it is rejected.
  if (nSlope < 0 || nSlope > kCrossoverOff) return;
  {
    SendLock lock(g_csSend);
    CKTV_OutData* out = Output(nOutput);
    CFilter* f = out ? CrossoverOf(*out, bHigh) : nullptr;
    if (!f) return;
    bool* pShown = bHigh ? g_bHpOffShown : g_bLpOffShown;
    const int nOffHz = bHigh ? kHighPassOffHz : kLowPassOffHz;
    const bool bOff = nSlope == kCrossoverOff;
    // OFF keeps slope and characteristic and moves the filter to the end of its range.
    if (bOff) {
      // Taking the current slope makes the slope step below a no-op, so OFF changes neither slope
      // nor characteristic.
      nSlope = f->GetSlope();
      f->SetFreq(nOffHz, true);
    }
    pShown[nOutput] = bOff;
    bHigh ? out->SetHighPassOff(bOff ? 1 : 0) : out->SetLowPassOff(bOff ? 1 : 0);
    // The flag reaches the members with the limiter values; their filters go to the same end,
    // so a member shows what its processor does.
    ForEachMember(m_data, nOutput, [&](CKTV_OutData& o) {
      pShown[o.GetIndex()] = bOff;
      // Turning OFF moves member filters to the off frequency; turning back on leaves their
      // frequencies where they are.
      if (CFilter* p = CrossoverOf(o, bHigh); p && bOff) p->SetFreq(nOffHz, true);
    });
    if (nSlope != f->GetSlope()) {
      // A 6 dB/Oct filter has no characteristic: it goes back to the first.
      const auto setSlope = [nSlope](CFilter& p) {
        p.SetSlope(nSlope, true);
        if (nSlope == 0) p.SetCharacteristic(0, true);
      };
      setSlope(*f);
      ForEachMember(m_data, nOutput, [&](CKTV_OutData& o) {
        if (CFilter* p = CrossoverOf(o, bHigh)) setSlope(*p);
      });
    }
  }
  Announce(nOutput);
}

int OutputGroupEdits::SetCrossoverFrequency(int nOutput, bool bHigh, int nHz) {
  {
    SendLock lock(g_csSend);
    const CKTV_OutData* out = Output(nOutput);
    CFilter* f = out ? CrossoverOf(*out, bHigh) : nullptr;
    // No change and no announcement follow: a missing filter returns the request, and a missing
    // other crossover or an unchanged value returns the current frequency.
    if (!f || !CrossoverOf(*out, !bHigh) || nHz == f->GetFreq()) return f ? f->GetFreq() : nHz;
    SetKeptApart(*out, bHigh, nHz);
    // The members take what the output holds, each kept apart as well.
    nHz = f->GetFreq();
    ForEachMember(m_data, nOutput, [&](CKTV_OutData& o) { SetKeptApart(o, bHigh, nHz); });
  }
  Announce(nOutput);
  // The caller gets back the frequency actually set, which can differ from the request.
  return nHz;
}

void OutputGroupEdits::CopyCrossoverToGroup(int nOutput, bool bHigh) {
  {
    SendLock lock(g_csSend);
    const CKTV_OutData* out = Output(nOutput);
    const CFilter* f = out ? CrossoverOf(*out, bHigh) : nullptr;
    if (!f) return;
    const int nHz = f->GetFreq();
    // The edited output keeps its frequency; only the members move, each kept apart against its
    // own other crossover.
    ForEachMember(m_data, nOutput, [&](CKTV_OutData& o) { SetKeptApart(o, bHigh, nHz); });
  }
  Announce(nOutput);
}

bool OutputGroupEdits::SetLevel(int nOutput, int nLevel) {
  {
    SendLock lock(g_csSend);
    CKTV_OutData* out = Output(nOutput);
    // A null output makes nOld equal nLevel, so the function returns before the dereference.
    // GetLevel reads 0 while muted, so a muted output compares as 0.
    const int nOld = out ? out->GetLevel() : nLevel;
    if (nLevel == nOld) return false;
    out->SetLevel(static_cast<short>(nLevel));
    // Any level change switches the output on.
    if (!out->GetOn()) out->SetOn(1);
    ForEachMember(m_data, nOutput, [&](CKTV_OutData& o) {
      // Members move by the edited output's step. For example, 600 to 650 takes a member at 500 to
      // 550, clipped to 0..kOutputLevelMax.
      o.SetLevel(static_cast<short>(ShiftClipped(o.GetLevel(), nOld, nLevel, 0, kOutputLevelMax)));
    });
  }
  Announce(nOutput);
  return true;
}

bool OutputGroupEdits::SetDelay(int nOutput, int nDelay) {
  // The clamp comes before the comparison, so a request that clamps to the current delay changes
  // nothing and returns false.
  nDelay = std::clamp(nDelay, 0, kOutputDelayMax);
  {
    SendLock lock(g_csSend);
    CKTV_OutData* out = Output(nOutput);
    const int nOld = out ? out->GetDelay() : nDelay;
    if (nDelay == nOld) return false;
    out->SetDelay(static_cast<short>(nDelay));
    ForEachMember(m_data, nOutput, [&](CKTV_OutData& o) {
      o.SetDelay(static_cast<short>(ShiftClipped(o.GetDelay(), nOld, nDelay, 0, kOutputDelayMax)));
    });
  }
  Announce(nOutput);
  return true;
}

}  // namespace lumora::model
