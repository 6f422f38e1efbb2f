// One of the eight output channels: its values, the rules its setters apply (muted flag, fixed
// band frequencies, speaker-type crossover, copying to linked outputs), its filter chain and
// display curve, and its device items (OutDataItems.cpp).
//
// Threads: setters run on the GUI thread and take g_csSend for their short work; the change walk
// reads the values and tests and clears the dirty flags on the I/O worker under the same lock.
// The flags are atomic, so a walk that tests one never races the setter that sets it. A setter
// stores before it marks, and the walk clears before it writes, so no edit is left unsent.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "model/Globals.h"
#include "model/KTVEQ.h"
#include "model/frames/SendData.h"
#include "platform/Archive.h"
#include "platform/Geometry.h"

class CKTV_OutData {
 public:
  CKTV_OutData();
  CKTV_OutData(const CKTV_OutData&) = delete;
  CKTV_OutData& operator=(const CKTV_OutData&) = delete;

  // ---- Set-up (the output route, at start-up).
  void BuildEq(int nLastBand, int nXoverItem, int nHpGraphKind, int nHpHz, int nLpHz);
  void SetIndex(std::uint8_t n);
  void SetName(const std::string& s);
  void SetNameDirty(bool b) { m_bNameDirty = b; }
  void SetColor(lumora::model::Rgb c) { m_clrColor = c; }
  void SetCurveColor(lumora::model::Rgb c) { m_clrCurve = c; }

  // ---- Level group (item 31).
  void SetLevel(short n);
  void SetDelay(short n);
  void SetOn(std::uint8_t n);
  void SetPolarity(std::uint8_t n);
  void SetGeqMode(std::uint8_t n);
  void SetLevelDirty(bool b) { m_bLevelDirty = b; }

  // ---- Speaker type; the crossover filters mark themselves.
  void SetSpeakerType(std::uint8_t t);
  void SetSpeakerTypeKeepCrossover(std::uint8_t t);
  void SetSpeakerTypeAndCrossover(std::uint8_t t, const std::uint8_t rec[8]);
  void ApplySpeakerCrossover(std::uint8_t t);

  // ---- AUX-mix group (item 34).
  void SetAuxMix1(std::uint8_t n) { SetAuxMix(0, n); }
  void SetAuxMix2(std::uint8_t n) { SetAuxMix(1, n); }
  void SetAuxMix3(std::uint8_t n) { SetAuxMix(2, n); }
  void SetAuxMix4(std::uint8_t n) { SetAuxMix(3, n); }
  void SetAuxMix5(std::uint8_t n) { SetAuxMix(4, n); }
  void SetAuxMix6(std::uint8_t n) { SetAuxMix(5, n); }
  void SetCompressorRatio(std::uint8_t n);
  void SetMixInputMask(std::uint8_t n);
  void SetAuxMixDirty(bool b) { m_bAuxMixDirty = b; }

  // ---- Limiter group (item 35).
  void SetLimiterLevel(short n);
  void SetLimiterAttack(short n);
  void SetLimiterRelease(short n);
  // The release as the dialogs show it: the stored code is milliseconds - 50 (50..5000 ms), one
  // conversion for every dialog that edits it.
  static constexpr int kLimiterReleaseMinMs = 50;
  static constexpr int kLimiterReleaseMaxMs = 5000;
  void SetLimiterReleaseMs(int nMs);
  int GetLimiterReleaseMs() const { return m_nLimiterRelease + kLimiterReleaseMinMs; }
  void SetHighPassOff(std::uint8_t n);
  void SetLowPassOff(std::uint8_t n);
  void SetLimiterDirty(bool b) { m_bLimiterDirty = b; }

  // ---- Source-mix group (item 33).
  void SetHiLevelMix1(std::uint8_t n) { SetHiLevelMix(0, n); }
  void SetHiLevelMix2(std::uint8_t n) { SetHiLevelMix(1, n); }
  void SetHiLevelMix3(std::uint8_t n) { SetHiLevelMix(2, n); }
  void SetHiLevelMix4(std::uint8_t n) { SetHiLevelMix(3, n); }
  void SetHiLevelMix5(std::uint8_t n) { SetHiLevelMix(4, n); }
  void SetHiLevelMix6(std::uint8_t n) { SetHiLevelMix(5, n); }
  void SetBluetoothMixL(std::uint8_t n);
  void SetBluetoothMixR(std::uint8_t n);
  void SetSourceMixDirty(bool b) { m_bSourceMixDirty = b; }

  // ---- Compressor: only the ratio is stored.
  void SetCompressorLevel(short) {}
  void SetCompressorAttack(short) {}
  void SetCompressorRelease(short) {}
  short GetCompressorLevel() const { return 0; }
  short GetCompressorAttack() const { return 0; }
  short GetCompressorRelease() const { return 0; }

  // ---- L/R selection (no device item; the walk never polls it).
  void SetLeftInputOff(bool bOff);
  void SetRightInputOff(bool bOff);

  // ---- Linking: to the other outputs of this output's link group, in output order.
  void PassLevelToLinked();
  void PassAuxMixToLinked();
  void PassLimiterToLinked();
  void PassLRMixToLinked();
  void ApplyLinkedLevel(std::uint8_t byGeqMode);
  void ApplyLinkedAuxMix(const std::uint8_t aux[8]);
  void ApplyLinkedLimiter(short nLevel, short nAttack, short nRelease, std::uint8_t byHpOff,
                          std::uint8_t byLpOff);
  void ApplyLinkedLRMix() {}

  // ---- Filter chain.
  void SetAllBandsBypass(bool b);
  bool UpdateAllBypassed();
  void CopyEqFrom(const CKTV_OutData& src);
  // Bands nFirst..30 flat at their third-octave frequencies (a 10-band output's hidden bands).
  void FlattenBandsFrom(int nFirst);
  void SetAllDirty(bool b);

  // ---- Getters.
  std::string GetName() const;
  short GetLevel() const { return m_bMuted ? 0 : m_nLevel; }
  bool IsMuted() const { return m_bMuted; }
  short GetDelay() const { return m_nDelay; }
  std::uint8_t GetOn() const { return m_byOn; }
  std::uint8_t GetPolarity() const { return m_byPolarity; }
  std::uint8_t GetGeqMode() const { return m_byGeqMode; }
  std::uint8_t GetSpeakerType() const { return m_bySpeakerType; }
  std::uint8_t GetCompressorRatio() const { return m_byCompRatio; }
  std::uint8_t GetMixInputMask() const { return m_byMixMask; }
  std::uint8_t GetAuxMix(int i) const { return m_byAuxMix[i]; }
  std::uint8_t GetHiLevelMix(int i) const { return m_byHiLevelMix[i]; }
  std::uint8_t GetBluetoothMixL() const { return m_byBtMixL; }
  std::uint8_t GetBluetoothMixR() const { return m_byBtMixR; }
  std::uint8_t GetLeftSel() const { return m_byLeftSel; }
  std::uint8_t GetRightSel() const { return m_byRightSel; }
  short GetLimiterLevel() const { return m_nLimiterLevel; }
  short GetLimiterAttack() const { return m_nLimiterAttack; }
  short GetLimiterRelease() const { return m_nLimiterRelease; }
  std::uint8_t GetHighPassOff() const { return m_byHighPassOff; }
  std::uint8_t GetLowPassOff() const { return m_byLowPassOff; }
  std::uint8_t GetIndex() const { return m_byIndex; }
  CKTVEQ& GetEq() { return m_EQ; }
  const CKTVEQ& GetEq() const { return m_EQ; }
  int GetFilterCount() const { return m_EQ.GetSize(); }
  CFilter* GetBand(int i) const { return m_EQ.GetAt(i); }
  CFilter* GetHighPass() const { return m_EQ.GetHighPass(); }
  CFilter* GetLowPass() const { return m_EQ.GetLowPass(); }
  int GetHighPassIndex() const { return GetFilterCount() - 2; }
  int GetLowPassIndex() const { return GetFilterCount() - 1; }
  lumora::model::Rgb GetColor() const { return m_clrColor; }
  void GetCurveColor(lumora::model::Rgb& c) const { c = m_clrCurve; }

  // ---- Dirty flags read and cleared by the change walk.
  bool IsNameDirty() const { return m_bNameDirty; }
  bool IsLRMixDirty() const { return m_bLRMixDirty; }
  bool IsLevelDirty() const { return m_bLevelDirty; }
  bool IsLimiterDirty() const { return m_bLimiterDirty; }
  bool IsAuxMixDirty() const { return m_bAuxMixDirty; }
  bool IsSourceMixDirty() const { return m_bSourceMixDirty; }
  // True when a crossover filter was dirty; steps the sent frequency of each dirty one.
  bool TakeCrossoverDirty();

  // ---- Display curve (GUI thread).
  void LayoutCurve(lumora::platform::Rect rcGraph);
  void UpdateCurve();
  void UpdateZeroLine();

  // ---- Device items (slots of this output's block of g_CurPreset). With bFrame the item's
  // frame comes back (the caller owns it), else null.
  std::unique_ptr<CSendData> WriteLevelItem(bool bFrame);
  std::unique_ptr<CSendData> WriteCrossoverItem(bool bFrame);
  std::unique_ptr<CSendData> WriteSourceMixItem(bool bFrame);
  std::unique_ptr<CSendData> WriteAuxMixItem(bool bFrame);
  std::unique_ptr<CSendData> WriteLimiterItem(bool bFrame);
  std::unique_ptr<CSendData> WriteBandItem(int nBand, int nItem);
  std::unique_ptr<CSendData> MakeNameItemFrame();
  // The target frequencies at once, both filters in step; returns the slot-32 frame.
  std::unique_ptr<CSendData> WriteCrossoverItemDirect();
  void GetCrossoverRecord(std::uint8_t rec[8]) const;
  void GetAuxMixRecord(std::uint8_t rec[8]) const;
  void GetLimiterRecord(std::uint8_t rec[8]) const;
  void LoadLevel(const std::uint8_t rec[8]);
  void LoadCrossover(const std::uint8_t rec[8]);
  void LoadSourceMix(const std::uint8_t rec[8]);
  void LoadLimiter(const std::uint8_t rec[8]);
  void FillDeviceImage();
  void LoadFromDeviceImage(const std::uint8_t* pBlock);

  // Name, level values, selections, limiter and the chain; loading a short archive fails and
  // changes nothing.
  bool Serialize(lumora::platform::Archive& ar);

  // ---- Members, in the order the program knows them.
  lumora::platform::Point m_ptCurve[kGraphPoints] = {};
  PointF m_ptfCurve[kGraphPoints] = {};
  int m_nZeroY = 0;
  int m_nGraphHeight = 0, m_nGraphWidth = 0;

 private:
  void SetAuxMix(int i, std::uint8_t n);
  void SetHiLevelMix(int i, std::uint8_t n);
  void ApplyFixedBands();
  std::uint8_t* Block() const;
  template <typename Fn>
  void ForEachLinked(Fn fn);

  std::string m_strName;
  CKTVEQ m_EQ;
  std::uint8_t m_byPolarity = 0;
  std::uint8_t m_byOn = 1;
  short m_nLevel = 600;
  bool m_bMuted = false;
  short m_nDelay = 0;
  std::uint8_t m_byGeqMode = 0;
  std::uint8_t m_bySpeakerType = 0;
  short m_nLimiterLevel = 420;
  short m_nLimiterAttack = 56;
  short m_nLimiterRelease = 100;
  std::uint8_t m_byHighPassOff = 0;
  std::uint8_t m_byLowPassOff = 0;
  std::uint8_t m_byAuxMix[6] = {100, 100, 100, 100, 100, 100};
  std::uint8_t m_byCompRatio = 1;
  std::uint8_t m_byMixMask = 0;
  std::uint8_t m_byLeftSel = 50, m_byRightSel = 50;
  std::uint8_t m_byThirdSel = 80;
  std::uint8_t m_byBalance = 50;
  std::uint8_t m_byHiLevelMix[6] = {100, 100, 100, 100, 0, 0};
  std::uint8_t m_byBtMixL = 100, m_byBtMixR = 100;
  std::atomic<bool> m_bNameDirty{false}, m_bLRMixDirty{false}, m_bLevelDirty{false},
      m_bLimiterDirty{false}, m_bAuxMixDirty{false};
  std::uint8_t m_byIndex = 0;
  lumora::model::Rgb m_clrColor = 0;
  lumora::model::Rgb m_clrCurve = 0;
  int m_bAllBypassed = 0;
  std::atomic<bool> m_bSourceMixDirty{false};
};
