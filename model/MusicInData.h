// One of the six music inputs: name, on/off, polarity, gain, delay, graphic-EQ mode, noise gate,
// three section values and its filter chain (31 bands, high-pass, low-pass), with its device
// items in its 288-byte block of g_CurPreset. Threads as for the output channel (OutData.h):
// setters take g_csSend, the walk reads and clears the atomic flags under it.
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

class CMusic_InData {
 public:
  CMusic_InData() = default;
  CMusic_InData(const CMusic_InData&) = delete;
  CMusic_InData& operator=(const CMusic_InData&) = delete;

  // ---- Set-up (the music route, at start-up).
  void BuildEq(int nLast, int nXoverItem);
  void SetName(const std::string& s);
  void SetIndex(int n) { m_nIndex = n; }
  void SetColor(lumora::model::Rgb c) { m_clrColor = c; }
  void SetCurveColor(lumora::model::Rgb c) { m_clrCurve = c; }
  void SetShown(bool b) { m_bShown = b; }

  // ---- Setters (GUI thread); no range checks, no linking.
  void SetGain(int n);
  void SetOn(int n);
  void SetGeqMode(int n);
  void SetNoiseGate(int n);
  void SetLevelDirty(bool b) { m_bLevelDirty = b; }
  void SetNoiseGateDirty(bool b) { m_bNoiseGateDirty = b; }
  void SetAllDirty(bool b);
  // Bands 0..30 only; the crossover filters keep their state.
  void SetAllBandsBypass(bool b);
  bool UpdateAllBypassed();

  // ---- Getters.
  std::string GetName() const;
  int GetGain() const { return m_bMuted ? 0 : m_nGain; }
  int GetOn() const { return m_nOn; }
  int GetPolarity() const { return m_nPolarity; }
  int GetDelay() const { return m_nDelay; }
  int GetGeqMode() const { return m_nGeqMode; }
  int GetNoiseGate() const { return m_nNoiseGate; }
  int GetSectLevel() const { return m_nSectLevel; }
  int GetSectA() const { return m_nSectA; }
  int GetSectB() const { return m_nSectB; }
  bool IsMuted() const { return m_bMuted; }
  bool IsShown() const { return m_bShown; }
  int GetIndex() const { return m_nIndex; }
  bool IsLevelDirty() const { return m_bLevelDirty; }
  bool IsNameDirty() const { return m_bNameDirty; }
  bool IsNoiseGateDirty() const { return m_bNoiseGateDirty; }
  bool IsSectDirty() const { return m_bSectDirty; }
  CKTVEQ& GetEq() { return m_EQ; }
  const CKTVEQ& GetEq() const { return m_EQ; }
  int GetBandCount() const { return kBands; }
  CFilter* GetBand(int i) const { return m_EQ.GetAt(i); }
  CFilter* GetHighPass() const { return m_EQ.GetHighPass(); }
  CFilter* GetLowPass() const { return m_EQ.GetLowPass(); }
  lumora::model::Rgb GetColor() const { return m_clrColor; }
  void GetCurveColor(lumora::model::Rgb& c) const { c = m_clrCurve; }

  // ---- Curve (GUI thread).
  void LayoutCurve(lumora::platform::Rect rc);
  void UpdateCurve();
  void UpdateZeroLine();

  // ---- Device items: with bFrame the item's frame comes back (the caller owns it), else null.
  std::unique_ptr<CSendData> WriteLevelItem(bool bFrame);
  std::unique_ptr<CSendData> WriteCrossoverItem(bool bFrame);
  std::unique_ptr<CSendData> WriteNoiseGateItem(bool bFrame);
  std::unique_ptr<CSendData> WriteSectionItem(bool bFrame);
  std::unique_ptr<CSendData> WriteBandItem(int nBand, int nItem);
  void FillDeviceImage();
  void LoadFromDeviceImage(const std::uint8_t* pBlock);
  void LoadLevel(const std::uint8_t rec[8]);
  void LoadCrossover(const std::uint8_t rec[8]);
  void LoadNoiseGate(const std::uint8_t rec[8]);
  void LoadSection(const std::uint8_t rec[8]);

  // Name, eight values and the chain; loading a short archive fails and changes nothing.
  bool Serialize(lumora::platform::Archive& ar);

  static constexpr int kBands = 31;

  // ---- Members, in the order the program knows them.
  lumora::platform::Point m_ptCurve[kGraphPoints] = {};
  PointF m_ptfCurve[kGraphPoints] = {};
  int m_nZeroY = 0;
  int m_nGraphHeight = 0, m_nGraphWidth = 0;

 private:
  std::uint8_t* Block() const;
  void ApplyFixedBands();

  CKTVEQ m_EQ;
  std::string m_strName;
  int m_nOn = 1;
  int m_nPolarity = 0;
  int m_nGain = 600;
  int m_nGeqMode = 1;
  bool m_bMuted = false;
  int m_nDelay = 0;
  int m_nNoiseGate = 40;
  int m_nSectLevel = 500;
  int m_nSectA = 0, m_nSectB = 0;
  std::atomic<bool> m_bLevelDirty{false}, m_bNameDirty{false}, m_bNoiseGateDirty{false},
      m_bSectDirty{false};
  int m_nIndex = 0;
  lumora::model::Rgb m_clrColor = 0;
  lumora::model::Rgb m_clrCurve = 0;
  int m_bAllBypassed = 0;
  bool m_bShown = true;
};
