#include "model/Filter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/FilterResponse.h"
#include "model/FilterSlider.h"
#include "model/Globals.h"

using lumora::platform::Point;
using lumora::platform::Rect;
namespace m = lumora::model;

namespace {

// Graph margins: the plot starts 40 pixels right of and 10 below the graph window's origin.
constexpr int kLeft = 40;
constexpr int kTop = 10;
constexpr int kHalfHandle = 8;
constexpr int kShelfCorner = 2000;  // shelves stay on their side of 2 kHz
constexpr int kLowestHz = 20, kHighestHz = 20000;
constexpr double kMaxDragGain = 12.0;
constexpr double kMinBandwidth = 0.05, kMaxBandwidth = 3.0;
constexpr double kGainLimit = 20.0;  // the gain code's range, +-20 dB
constexpr int kZeroCode = 200, kMaxCode = 400;

// Values from a file or a device may be anything; the maths sees a usable value and the stored
// one stays. A frequency of 0 Hz or less counts as 20 Hz, as the sent frequency does.
double MathFreq(int nFreq) { return nFreq > 0 ? nFreq : kLowestHz; }
double MathGain(double g) { return std::isfinite(g) ? std::clamp(g, -kGainLimit, kGainLimit) : 0; }
double MathBandwidth(double b) {
  return std::isfinite(b) ? std::clamp(b, kMinBandwidth, kMaxBandwidth) : 0.19;
}
// Truncation toward zero that cannot overflow or meet NaN.
int TruncClamped(double v, int lo, int hi) {
  if (std::isnan(v) || v <= lo) return lo;
  if (v >= hi) return hi;
  return static_cast<int>(v);
}
Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Left and right of a band's label around its handle H: against the plot's right edge W when it
// would cross it, against the left edge when it would cross that, else centred with a margin.
void PlaceBandLabel(Rect& rc, const Rect& H, int W, int nReachRight, int nWidthAtRight,
                    int nReachLeft, int nRightAtLeft, int nMargin) {
  if (H.right + nReachRight > W) {
    rc.left = W - nWidthAtRight;
    rc.right = W;
  } else if (H.left - nReachLeft < kLeft) {
    rc.left = kLeft;
    rc.right = nRightAtLeft;
  } else {
    rc.left = H.left - nMargin;
    rc.right = H.right + nMargin;
  }
}

}  // namespace

CFilter::CFilter() { std::fill(m_dResponse, m_dResponse + kGraphPoints, 0.0); }

CFilter::DeferUpdate::~DeferUpdate() {
  if (--m_f.m_nDefer == 0 && m_f.m_bUpdatePending) {
    m_f.m_bUpdatePending = false;
    m_f.UpdateResponse();
  }
}

void CFilter::Mark() { m_bDirty = g_bOnline.load(); }

void CFilter::Handles() {
  if (m_bBand)
    CalcBandHandle();
  else
    CalcCrossoverHandle();
}

// ---------------------------------------------------------------- values

int CFilter::GetGainCode() const {
  if (IsBypassed()) return kZeroCode;
  const double g = m_dGain;
  if (std::isnan(g)) return kZeroCode;
  return TruncClamped((g + 20) * 100 / 10 + 0.5, 0, kMaxCode);
}

int CFilter::GetBandwidthIndex() const {
  const double b = m_dBandwidth;
  if (std::isnan(b)) return 14;
  // Rounded down, not toward zero: a negative index that a device or a file brought must fill
  // back as itself, or every load and save would move it by one.
  return TruncClamped(std::floor((b - 0.05) / 0.01 + 0.05), -32768, 32767);
}

void CFilter::SetFreq(int nFreq, bool bUser) {
  if (!bUser) {
    m_nFreq = nFreq;
    m_nSentFreq = nFreq;
  } else if (m_bBand) {
    m_nFreq = nFreq;
    if (!g_bOnline) m_nSentFreq = nFreq;
    if (m_nSentFreq == 0) m_nSentFreq = kLowestHz;
    const long long f = m_nFreq, s = m_nSentFreq;
    // A change within one octave either way goes out at once; a larger one by stepping.
    if (f >= s) {
      if (f / s < 2) m_nSentFreq = nFreq;
    } else if (static_cast<double>(f) / static_cast<double>(s) >= 0.5) {
      m_nSentFreq = nFreq;
    }
  } else {
    m_nFreq = nFreq;
    if (m_pSlider) m_pSlider->SetFrequency(nFreq);
    if (m_nSentFreq == 0) m_nSentFreq = kLowestHz;
    const long long f = m_nFreq, s = m_nSentFreq;
    // A crossover takes over an upward change within one octave only; downward ones step.
    if (f >= s && f / s < 2) m_nSentFreq = nFreq;
    if (!g_bOnline) m_nSentFreq = nFreq;
  }
  Handles();
  UpdateResponse();
  if (bUser) Mark();
}

void CFilter::StepSentFreq(bool bDirty) {
  const long long f = m_nFreq;
  long long s = m_nSentFreq;
  if (s == f) {
    m_bDirty = bDirty;
    // An edit that stored a new frequency after the test above marked before our store: mark
    // again, or it would never be sent.
    if (m_nFreq != m_nSentFreq) m_bDirty = true;
    return;
  }
  // A sent frequency of 0 counts as 20 Hz, as SetFreq has it, so nothing divides by zero.
  if (s == 0) s = kLowestHz;
  if (f / s >= 2)
    s *= 2;
  else if (static_cast<double>(f) / static_cast<double>(s) <= 0.5)
    s = f >= 0 ? s / 2 : f;  // halving never reaches a negative target: go there at once
  else
    s = f;
  m_nSentFreq = static_cast<int>(s);
  m_bDirty = true;
}

void CFilter::SetGainIndex(int i) {
  m_dGain = i * 0.1 - 20;
  if (m_dGain != 0.0) {
    m_bZeroGain = false;
    m_bMute = false;
  } else {
    m_bZeroGain = true;
  }
  if (m_bBand) CalcBandHandle();
  UpdateResponse();
  Mark();
}

void CFilter::SetBandwidthIndex(int i) {
  m_dBandwidth = i * 0.01 + 0.05;
  if (m_bBand) CalcWingRects();
  UpdateResponse();
  Mark();
}

void CFilter::SetSlope(int nSlope, bool bDirty) {
  m_nSlope = nSlope;
  // A first-order Bessel does not exist on the device: it plays Butterworth.
  if ((m_nType == kHighPass || m_nType == kLowPass) && nSlope == 0 && m_nCharacteristic == kBessel)
    m_nCharacteristic = kButterworth;
  UpdateResponse();
  if (bDirty) Mark();
}

void CFilter::SetCharacteristic(int c, bool bDirty) {
  m_nCharacteristic = c;
  UpdateResponse();
  if (bDirty) Mark();
}

void CFilter::SetType(int t) {
  m_nType = t;
  if (t == kLowPass) m_nSentFreq = kHighestHz;
  UpdateResponse();
  Mark();
}

void CFilter::SetEqType(int t) {
  switch (t) {
    case kPeq:
      m_nType = kPeq;
      break;
    case kLowShelf:
      m_nType = kLowShelf;
      if (m_nFreq > kShelfCorner) m_nFreq = kShelfCorner;
      break;
    case kHighShelf:
      m_nType = kHighShelf;
      if (m_nFreq < kShelfCorner) m_nFreq = kShelfCorner;
      break;
    default:
      return;
  }
  CalcBandHandle();
  UpdateResponse();
  Mark();
}

void CFilter::SetTypeCode(int nCode) {
  if (nCode < 0 || nCode > 4) return;
  // 1, 2: low shelf at 6 and 12 dB/Oct; 3, 4: high shelf. 0 keeps the slope.
  if (nCode > 0) m_nSlope = (nCode - 1) % 2;
  SetEqType(nCode == 0 ? kPeq : nCode <= 2 ? kLowShelf : kHighShelf);
}

void CFilter::SetBypass(bool b) {
  if (m_bMute) {
    m_bMute = false;
    if (m_dGain == 0.0) return;
  } else if (m_bZeroGain == b || m_dGain == 0.0) {
    return;
  }
  m_bZeroGain = b;
  if (!b) m_bMute = false;
  Handles();
  UpdateResponse();
  Mark();
}

void CFilter::SetAllBypass(bool b) {
  if (b) {
    m_bSavedMute = m_bMute;
    m_bMute = true;
  } else {
    m_bMute = m_bSavedMute;
  }
  if (!m_bZeroGain) {
    Handles();
    UpdateResponse();
  }
}

void CFilter::ResetBand(int nFreq) {
  m_nType = kPeq;
  m_nSlope = 0;
  m_nFreq = nFreq;
  m_nSentFreq = nFreq;
  m_dBandwidth = 0.19;
  m_dGain = 0.0;
  m_bZeroGain = true;
  CalcBandHandle();
  UpdateResponse();
}

void CFilter::SetFreqFixed(bool b) {
  m_bFreqFixed = b;
  CalcBandHandle();
}

void CFilter::CopyFrom(const CFilter& src) {
  DeferUpdate defer(*this);
  m_nType = src.m_nType.load();
  m_nFreq = src.m_nFreq.load();
  m_nSentFreq = src.m_nFreq.load();
  m_dGain = src.m_dGain.load();
  m_bZeroGain = src.m_bZeroGain.load();
  m_bMute = src.m_bMute.load();
  m_dBandwidth = src.m_dBandwidth.load();
  m_nCharacteristic = src.m_nCharacteristic.load();
  m_nSlope = src.m_nSlope.load();
  Handles();
  UpdateResponse();
}

// ---------------------------------------------------------------- texts

std::string CFilter::GetShelfSlopeText() const {
  switch (m_nSlope) {
    case 0:
      return "6dB/Oct";
    case 1:
      return "12dB/Oct";
    default:
      return "";
  }
}

std::string CFilter::GetLabel() {
  char g[32], f[16];
  if (m_bMute || m_bZeroGain)
    std::snprintf(g, sizeof g, "0.0");
  else
    std::snprintf(g, sizeof g, "%.1f", MathGain(m_dGain));
  std::snprintf(f, sizeof f, "%d", m_nFreq.load());
  switch (m_nType) {
    case kPeq:
      if (m_bFreqFixed) {
        m_strLabel = std::string(g) + "dB";
      } else {
        // A stored index outside the table reads its nearest entry.
        const double q = g_dQTable[std::clamp(GetBandwidthIndex(), 0, kQTableSize - 1)];
        char qs[16];
        std::snprintf(qs, sizeof qs, q > 10 ? "%.2f" : "%.3f", q);
        m_strLabel = std::string(f) + "Hz " + qs + "Q " + g + "dB";
      }
      break;
    case kLowShelf:
      m_strLabel = "Lo " + std::string(f) + "Hz " + GetShelfSlopeText() + " " + g + "dB";
      break;
    case kHighShelf:
      m_strLabel = "Hi " + std::string(f) + "Hz " + GetShelfSlopeText() + " " + g + "dB";
      break;
    case kHighPass:
    case kLowPass:
      if (m_nSlope == kSlopeOff)
        m_strLabel = g_bChineseUi ? "关闭" : "OFF";
      else
        m_strLabel = std::string(f) + "Hz ";
      break;
    default:
      break;
  }
  return m_strLabel;
}

// ---------------------------------------------------------------- response

CFilter::ResponseKey CFilter::CurrentKey() const {
  const int t = m_nType, s = m_nSlope, f = m_nFreq;
  const bool bypassed = m_bMute || m_bZeroGain;
  bool flat = false;
  switch (t) {
    case kPeq:
    case kLowShelf:
    case kHighShelf:
      flat = bypassed;
      break;
    case kHighPass:
      flat = f == kLowestHz || s >= kSlopeOff;
      break;
    case kLowPass:
      flat = f == kHighestHz || s >= kSlopeOff;
      break;
    default:
      break;
  }
  if (flat) return {0, 0, 0, 0, 0, 0, true};
  // A peaking band sits on its nearest grid point: frequencies that snap alike curve alike.
  const int keyFreq = t == kPeq ? FreqToIndex(MathFreq(f)) : f;
  return {t, keyFreq, s, m_nCharacteristic, MathGain(m_dGain), MathBandwidth(m_dBandwidth), false};
}

void CFilter::UpdateResponse() {
  if (m_nDefer > 0) {
    m_bUpdatePending = true;
    return;
  }
  const int t = m_nType;
  bool recomputed = false;
  if (t >= kPeq && t <= kLowPass) {
    const ResponseKey key = CurrentKey();
    if (!m_bKeyValid || !(key == m_key)) {
      if (key.bFlat)
        std::fill(m_dResponse, m_dResponse + kGraphPoints, 0.0);
      else if (t == kPeq)
        PeakResponseAt(key.nFreq);
      else if (t == kHighPass)
        CalcHighPassResponse();
      else if (t == kLowPass)
        CalcLowPassResponse();
      else
        CalcShelfResponse();
      m_key = key;
      m_bKeyValid = true;
      recomputed = true;
    }
  }
  if (recomputed || m_nCurveHeight != m_nGraphHeight) SetCurveY();
}

void CFilter::SetCurveY() {
  for (int i = 0; i < kGraphPoints; ++i)
    m_ptCurve[i + 1].y = GainToY(m_dResponse[i], m_nGraphHeight) + kTop;
  m_nCurveHeight = m_nGraphHeight;
}

void CFilter::CalcPeakResponse() { PeakResponseAt(FreqToIndex(MathFreq(m_nFreq))); }

void CFilter::PeakResponseAt(int nGridIndex) {
  const double fc = g_dGraphFreq[nGridIndex];
  const m::Biquad q = m::DesignPeak(fc, MathGain(m_dGain), MathBandwidth(m_dBandwidth));
  m::EvaluateSections(&q, 1, m_dResponse);
}

void CFilter::CalcShelfResponse() {
  const m::Biquad q = m::DesignShelf(m_nType, m_nSlope, MathFreq(m_nFreq), MathGain(m_dGain));
  m::EvaluateSections(&q, 1, m_dResponse);
}

void CFilter::CalcHighPassResponse() {
  const m::Cascade c = m::DesignHighPass(m_nCharacteristic, m_nSlope, MathFreq(m_nFreq));
  m::EvaluateSections(c.s, 4, m_dResponse);
}

void CFilter::CalcLowPassResponse() {
  const m::Cascade c = m::DesignLowPass(m_nCharacteristic, m_nSlope, MathFreq(m_nFreq));
  m::EvaluateSections(c.s, 4, m_dResponse);
}

// ---------------------------------------------------------------- geometry

void CFilter::SetGraphRect(Rect rc) {
  m_nGraphWidth = rc.Width();
  m_nGraphHeight = rc.Height();
  const int w = m_nGraphWidth, h = m_nGraphHeight;
  Handles();
  const int y0 = GainToY(0, h) + kTop;
  m_ptCurve[0] = {kLeft, y0};
  m_ptCurve[kCurvePoints - 1] = {w + kLeft, y0};
  for (int i = 0; i < kGraphPoints; ++i) m_ptCurve[i + 1].x = FreqToX(g_dGraphFreq[i], w) + kLeft;
  UpdateResponse();
}

void CFilter::CalcBandHandle() {
  const int w = m_nGraphWidth, h = m_nGraphHeight;
  const double g = IsBypassed() ? 0.0 : MathGain(m_dGain);
  int x = FreqToX(MathFreq(m_nFreq), w) - kHalfHandle;
  int y = GainToY(g, h) - kHalfHandle;
  if (x < -kHalfHandle) x = -kHalfHandle;
  if (y < -kHalfHandle) y = -kHalfHandle;
  if (y <= 0) y = 0;
  // Bands 0 to 8 may stand half a handle left of the plot; later bands stay inside.
  if (x <= 0 && m_nIndex >= 9) x = 0;
  int right = x + 2 * kHalfHandle, bottom = y + 2 * kHalfHandle;
  if (right > w) {
    right = w;
    x = w - 2 * kHalfHandle;
  }
  if (bottom > h) {
    bottom = h;
    y = h - 2 * kHalfHandle;
  }
  m_rcHandle = {x + kLeft, y + kTop, right + kLeft, bottom + kTop};

  const Rect& H = m_rcHandle;
  const int W = w + kLeft;
  const int t = m_nType;
  if (t == kPeq && m_bFreqFixed)
    PlaceBandLabel(m_rcLabel, H, W, 20, 50, 20, 86, 25);
  else if (t == kPeq)
    PlaceBandLabel(m_rcLabel, H, W, 80, 160, 60, 176, 80);
  else if (t == kLowShelf || t == kHighShelf) {
    if (H.right + 170 > W)
      m_rcLabel.left = W - 180, m_rcLabel.right = W;
    else
      m_rcLabel.left = H.left, m_rcLabel.right = H.right + 170;
  }
  if (t == kPeq || t == kLowShelf || t == kHighShelf) {
    // Below the handle, or above it near the bottom of the plot.
    const int dy = H.bottom >= h - 15 ? -25 : 25;
    m_rcLabel.top = H.top + dy;
    m_rcLabel.bottom = H.bottom + dy;
  }
  CalcWingRects();
}

void CFilter::CalcWingRects() {
  const int w = m_nGraphWidth;
  const Point c = Centre(m_rcHandle);
  const int cy = m_dGain >= 0 ? c.y + 10 : c.y - 10;
  const double f = MathFreq(m_nFreq);
  const double r = std::pow(2.0, MathBandwidth(m_dBandwidth) / 2);
  const int fR = TruncClamped(f * r, 0, 0x7FFFFFFF);
  const int xR = FreqToX(MathFreq(fR), w) + 50;
  m_rcWingR = {xR - 4, cy - 4, xR + 4, cy + 4};
  const int xL = FreqToX(f / r, w) + 30;
  m_rcWingL = {xL - 4, cy - 4, xL + 4, cy + 4};
}

void CFilter::CalcCrossoverHandle() {
  const int w = m_nGraphWidth, h = m_nGraphHeight;
  const int t = m_nType;
  int x = FreqToX(MathFreq(m_nFreq), w) - kHalfHandle;
  // The high-pass handle rides on the -7 dB line, the low-pass on the -10 dB line.
  const int y = GainToY(t == kHighPass ? -7.0 : -10.0, h);
  if (x <= -kHalfHandle) x = -kHalfHandle;
  int right = x + 2 * kHalfHandle;
  const int bottom = y + 2 * kHalfHandle;
  if (right > w + kHalfHandle) {
    right = w + kHalfHandle;
    x = right - 2 * kHalfHandle;
  }
  m_rcHandle = {x + kLeft, y + kTop, right + kLeft, bottom + kTop};
  if (t != kHighPass && t != kLowPass) return;
  const Rect& H = m_rcHandle;
  const int W = w + kLeft;
  m_rcLabel.top = H.top - 15;
  if (H.right + 50 > W)
    m_rcLabel.left = W - 66, m_rcLabel.right = W;
  else
    m_rcLabel.left = H.left, m_rcLabel.right = H.right + 50;
  m_rcLabel.bottom = H.bottom + (t == kHighPass ? 25 : 20);
}

void CFilter::BeginHandleDrag(Point pt) {
  const Point c = Centre(m_rcHandle);
  m_ptGrab = {pt.x - c.x, pt.y - c.y};
}

bool CFilter::DragBandHandle(Point pt) {
  const int t = m_nType;
  if (t == kHighPass || t == kLowPass) return false;
  DeferUpdate defer(*this);
  const int w = m_nGraphWidth, h = m_nGraphHeight;
  const int x = std::clamp(pt.x - m_ptGrab.x - kLeft, 0, std::max(w, 0));
  const int y = std::clamp(pt.y - m_ptGrab.y - kTop, 0, std::max(h, 0));
  const int oldFreq = m_nFreq;
  const int oldCode = GetGainCode();
  if (!m_bFreqFixed) m_nFreq = XToFreq(x, w);
  // Limit to +-12 dB and snap to the 0.1 dB code first, so that the zero-gain flag, the handle,
  // the label and the device record all see the gain that is kept.
  const double g = std::clamp(YToGain(y, h), -kMaxDragGain, kMaxDragGain);
  const int code = TruncClamped((g + 20) * 100 / 10 + 0.5, 0, kMaxCode);
  m_dGain = code * 0.1 - 20;
  if (m_dGain == 0.0) {
    m_bZeroGain = true;
  } else {
    m_bZeroGain = false;
    m_bMute = false;
  }
  bool changed = m_nFreq != oldFreq || GetGainCode() != oldCode;
  // At or above the plot's top every move counts.
  if (y <= 0) changed = true;
  if (changed) SetFreq(m_nFreq, true);
  if ((t == kLowShelf && m_nFreq > kShelfCorner) || (t == kHighShelf && m_nFreq < kShelfCorner))
    SetFreq(kShelfCorner, true);
  if (m_pSlider) m_pSlider->SetValue(GetGainCode());
  CalcBandHandle();
  UpdateResponse();
  return changed;
}

void CFilter::BeginWingDrag(Point pt) {
  const int w = m_nGraphWidth;
  const double f = MathFreq(m_nFreq);
  const double r = std::pow(2.0, MathBandwidth(m_dBandwidth) / 2);
  int edge = 0;
  if (m_bWingLHeld)
    edge = FreqToX(f / r, w) + kLeft;
  else if (m_bWingRHeld)
    edge = FreqToX(MathFreq(TruncClamped(f * r, 0, 0x7FFFFFFF)), w) + kLeft;
  m_ptGrab = {pt.x - edge, 0};
  m_nWingGrabX = pt.x;
}

bool CFilter::BandwidthFromWing(Point pt) {
  if (!m_bWingLHeld && !m_bWingRHeld) return true;
  // Until the pointer moves sideways the edge stays where it was grabbed.
  if (pt.x == m_nWingGrabX) return true;
  const double f = MathFreq(m_nFreq);
  const double fw = XToFreq(pt.x - m_ptGrab.x - kLeft, m_nGraphWidth);
  double bw = m_bWingLHeld ? 2 * std::log10(f / fw) / std::log10(2.0)
                           : 2 * std::log10(fw / f) / std::log10(2.0);
  bw = std::clamp(bw, kMinBandwidth, kMaxBandwidth);
  m_dBandwidth = bw;
  SetBandwidthIndexB(GetBandwidthIndex());
  return true;
}

bool CFilter::DragCrossoverHandle(Point pt, int nPartnerFreq) {
  const int t = m_nType;
  if (t != kHighPass && t != kLowPass) return false;
  const int kind = m_nGraphKind;
  const int w = m_nGraphWidth;
  int x = pt.x - m_ptGrab.x - kLeft;
  // Kinds 10 and 11 have no special case at the left edge.
  if (x <= 0) {
    x = 0;
    if (t == kHighPass && kind != 10 && kind != 11) {
      SetFreq(kLowestHz, true);
      return true;
    }
  }
  if (x >= w) x = w;
  // XToFreq already keeps 20..20000 Hz, the limits kinds 9, 10 and 11 add.
  const int f = XToFreq(x, w);
  if (f == m_nFreq) return false;
  if (t == kHighPass) {
    int target = f;
    if (f > nPartnerFreq) target = (kind == 11 && f >= kHighestHz) ? kHighestHz : nPartnerFreq;
    SetFreq(target, true);
  } else {
    SetFreq(f < nPartnerFreq ? nPartnerFreq : f, true);
  }
  return true;
}

// ---------------------------------------------------------------- storage

bool CFilter::Serialize(lumora::platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(m_nType);
    ar.WriteInt32(m_nFreq);
    ar.WriteInt32(m_nSentFreq);
    ar.WriteDouble(m_dGain);
    ar.WriteInt32(m_bMute ? 1 : 0);
    ar.WriteInt32(m_bZeroGain ? 1 : 0);
    ar.WriteDouble(m_dBandwidth);
    ar.WriteInt32(m_nCharacteristic);
    ar.WriteInt32(m_nSlope);
    ar.WriteInt32(m_nIndex);
  } else {
    std::int32_t type, freq, sent, mute, zero, ch, slope, index;
    double gain, bw;
    const bool ok = ar.ReadInt32(type) && ar.ReadInt32(freq) && ar.ReadInt32(sent) &&
                    ar.ReadDouble(gain) && ar.ReadInt32(mute) && ar.ReadInt32(zero) &&
                    ar.ReadDouble(bw) && ar.ReadInt32(ch) && ar.ReadInt32(slope) &&
                    ar.ReadInt32(index);
    if (!ok) return false;
    m_nType = type;
    m_nFreq = freq;
    m_nSentFreq = sent;
    m_dGain = gain;
    m_bMute = mute != 0;
    m_bZeroGain = zero != 0;
    m_dBandwidth = bw;
    m_nCharacteristic = ch;
    m_nSlope = slope;
    m_nIndex = index;
  }
  Handles();
  UpdateResponse();
  return true;
}
