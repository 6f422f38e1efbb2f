// One filter of a channel's chain: a peaking band, a low or high shelf, or the channel's
// high-pass or low-pass crossover filter. Keeps the values the user edits and the device plays,
// the state that decides when the filter must be sent again, its own 241-point response in dB
// and the geometry with which the response graph draws and drags it.
//
// Threads: every operation runs on the GUI thread except the change walk's StepSentFreq,
// IsDirty and the getters the band record is packed from, which the I/O worker calls. The values
// those read and write are atomics, so the two threads share them without a data race; the
// response and the geometry are the GUI thread's alone.
#pragma once

#include <atomic>
#include <string>

#include "model/Conversions.h"
#include "platform/Archive.h"
#include "platform/Geometry.h"

class FilterSlider;

class CFilter {
 public:
  enum FilterType { kPeq = 0, kLowShelf = 1, kHighShelf = 2, kHighPass = 3, kLowPass = 4 };
  enum FilterCharacteristic { kLinkwitzRiley = 0, kButterworth = 1, kBessel = 2 };
  // High-pass/low-pass slope index that passes everything.
  static constexpr int kSlopeOff = 8;
  // Points of m_ptCurve: start point, the grid points, end point.
  static constexpr int kCurvePoints = kGraphPoints + 2;
  // Bytes of one serialized filter.
  static constexpr int kSerializedSize = 48;

  CFilter();
  CFilter(const CFilter&) = delete;
  CFilter& operator=(const CFilter&) = delete;

  // ---- Setters (GUI thread). "Mark" copies g_bOnline into the dirty flag.
  void SetFreq(int nFreq, bool bUser);
  void SetSentFreq(int nFreq) { m_nSentFreq = nFreq; }
  // One octave step of the frequency last sent toward the frequency (change walk, I/O worker).
  void StepSentFreq(bool bDirty);
  void SetGainIndex(int i);
  void SetBandwidthIndex(int i);
  // Twin used by the wing drag.
  void SetBandwidthIndexB(int i) { SetBandwidthIndex(i); }
  void SetSlope(int nSlope, bool bDirty);
  void SetCharacteristic(int c, bool bDirty);
  void SetType(int t);
  void SetEqType(int t);
  void SetTypeCode(int nCode);
  void SetBypass(bool b);
  void SetAllBypass(bool b);
  void ResetBand(int nFreq);
  void SetFreqFixed(bool b);
  void SetBand(bool b) { m_bBand = b; }
  void SetIndex(int i) { m_nIndex = i; }
  void SetGraphKind(int n) { m_nGraphKind = n; }
  void AttachSlider(FilterSlider* pSlider) { m_pSlider = pSlider; }
  // Copies the values (frequency into both frequencies); not index, dirty, fixed, kind, slider.
  void CopyFrom(const CFilter& src);

  // ---- Getters (no side effect).
  int GetType() const { return m_nType; }
  int GetFreq() const { return m_nFreq; }
  int GetFreqHz() const { return m_nFreq; }
  int GetSentFreq() const { return m_nSentFreq; }
  int GetCharacteristic() const { return m_nCharacteristic; }
  int GetSlope() const { return m_nSlope; }
  int GetIndex() const { return m_nIndex; }
  bool IsDirty() const { return m_bDirty; }
  bool IsFreqFixed() const { return m_bFreqFixed; }
  // 0.1 dB steps from -20 dB: 200 = 0 dB; 200 while bypassed; kept within 0..400 (+-20 dB).
  int GetGainCode() const;
  // 0 = 0.05 octave, 14 = 0.19, 295 = 3.00.
  int GetBandwidthIndex() const;
  int GetSlopeByte() const { return m_nSlope & 0xFF; }
  int GetTypeByte() const { return m_nType & 0xFF; }
  bool IsBypassed() const { return m_bMute || m_bZeroGain; }
  double GetGain() const { return m_dGain; }
  double GetBandwidth() const { return m_dBandwidth; }

  // ---- Texts (UTF-8).
  std::string GetLabel();
  std::string GetShelfSlopeText() const;

  // ---- Response (GUI thread).
  // Recomputes m_dResponse by type, unless nothing it depends on changed, then the curve's y.
  void UpdateResponse();
  void CalcPeakResponse();
  void CalcShelfResponse();
  void CalcHighPassResponse();
  void CalcLowPassResponse();

  // ---- Graph geometry and dragging (GUI thread, the response graph).
  void SetGraphRect(lumora::platform::Rect rc);
  void CalcBandHandle();
  void CalcCrossoverHandle();
  void CalcWingRects();
  void CalcWingRectsB() { CalcWingRects(); }
  void BeginHandleDrag(lumora::platform::Point pt);
  bool DragBandHandle(lumora::platform::Point pt);
  // The graph sets the wing's hold flag first; the offset from the band edge under that wing is
  // kept so that grabbing a wing does not move the edge.
  void BeginWingDrag(lumora::platform::Point pt);
  bool BandwidthFromWing(lumora::platform::Point pt);
  bool DragCrossoverHandle(lumora::platform::Point pt, int nPartnerFreq);

  // ---- Storage: 48 bytes, little-endian. Loading a short archive fails and changes nothing.
  bool Serialize(lumora::platform::Archive& ar);

  // Holds back response recomputes while a loader calls several setters; the last one to go
  // recomputes once if anything asked for it.
  class DeferUpdate {
   public:
    explicit DeferUpdate(CFilter& f) : m_f(f) { ++m_f.m_nDefer; }
    ~DeferUpdate();
    DeferUpdate(const DeferUpdate&) = delete;
    DeferUpdate& operator=(const DeferUpdate&) = delete;

   private:
    CFilter& m_f;
  };

  // ---- Members, in the order the program knows them.
  double m_dResponse[kGraphPoints];
  lumora::platform::Point m_ptGrab;
  lumora::platform::Rect m_rcHandle, m_rcWingL, m_rcWingR;
  bool m_bHandleHot = false, m_bWingLHot = false, m_bWingRHot = false;
  bool m_bHandleHeld = false, m_bWingLHeld = false, m_bWingRHeld = false;
  FilterSlider* m_pSlider = nullptr;  // not owned
  std::atomic<int> m_nType{kPeq};
  std::atomic<int> m_nFreq{1000};
  std::atomic<int> m_nSentFreq{20};
  int m_nGraphKind = 0;
  std::atomic<double> m_dGain{0.0};
  std::atomic<bool> m_bZeroGain{true};
  std::atomic<bool> m_bMute{false};
  bool m_bSavedMute = false;
  std::atomic<double> m_dBandwidth{0.19};
  std::atomic<int> m_nCharacteristic{kLinkwitzRiley};
  std::atomic<int> m_nSlope{0};
  int m_nIndex = 0;
  int m_nGraphWidth = 0, m_nGraphHeight = 0;
  bool m_bBand = true;
  std::atomic<bool> m_bDirty{false};
  bool m_bFreqFixed = false;
  lumora::platform::Point m_ptCurve[kCurvePoints];
  lumora::platform::Rect m_rcLabel;
  std::string m_strLabel;

 private:
  // Everything the response depends on; equal keys give equal curves.
  struct ResponseKey {
    int nType, nFreq, nSlope, nCharacteristic;  // nFreq: a peaking band's grid index
    double dGain, dBandwidth;
    bool bFlat;
    friend bool operator==(const ResponseKey&, const ResponseKey&) = default;
  };
  ResponseKey CurrentKey() const;
  // The peaking band centred on grid point nGridIndex.
  void PeakResponseAt(int nGridIndex);
  void Mark();
  void Handles();
  void SetCurveY();

  int m_nDefer = 0;
  bool m_bUpdatePending = false;
  bool m_bKeyValid = false;
  ResponseKey m_key{};
  int m_nCurveHeight = -1;  // plot height the curve's y were last set for
  int m_nWingGrabX = 0;     // pointer x when the wing drag began
};
