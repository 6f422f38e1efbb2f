// The microphone input: name, stage level, on/off, mode, polarity, gain, delay, noise gate, three
// section values and a short filter chain (9 bands, high-pass, low-pass). No page edits it and
// the change walk never sends it; it travels in whole blocks (112 bytes in g_CurPreset), in the
// archive form and in preset files.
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

class CMIC_InData {
 public:
  CMIC_InData() = default;
  CMIC_InData(const CMIC_InData&) = delete;
  CMIC_InData& operator=(const CMIC_InData&) = delete;

  static constexpr int kBands = 9;
  static constexpr int kNameSize = 8;

  // ---- Set-up (the mic route, at start-up).
  void BuildEq(int nLast, int nXoverItem);
  // Keeps at most 8 bytes; a name of 8 bytes fills the field without a terminator.
  void SetName(const std::string& s);
  void SetIndex(std::uint8_t n) { m_byIndex = n; }
  void SetColor(lumora::model::Rgb c) { m_clrColor = c; }
  void SetCurveColor(lumora::model::Rgb c) { m_clrCurve = c; }
  void SetShown(bool b) { m_bShown = b; }
  void SetAllDirty(bool b);

  // ---- Getters.
  std::string GetName() const;
  int GetGain() const { return m_bMuted ? 0 : m_nGain; }
  int GetStageLevel() const { return m_nStageLevel; }
  int GetOn() const { return m_nOn; }
  int GetMode() const { return m_nMode; }
  int GetPolarity() const { return m_nPolarity; }
  int GetDelay() const { return m_nDelay; }
  int GetNoiseGate() const { return m_nNoiseGate; }
  int GetSectLevel() const { return m_nSectLevel; }
  int GetSectA() const { return m_nSectA; }
  int GetSectB() const { return m_nSectB; }
  bool IsMuted() const { return m_bMuted; }
  bool IsShown() const { return m_bShown; }
  CKTVEQ& GetEq() { return m_EQ; }
  const CKTVEQ& GetEq() const { return m_EQ; }
  CFilter* GetBand(int i) const { return m_EQ.GetAt(i); }
  CFilter* GetHighPass() const { return m_EQ.GetHighPass(); }
  CFilter* GetLowPass() const { return m_EQ.GetLowPass(); }
  lumora::model::Rgb GetColor() const { return m_clrColor; }
  void GetCurveColor(lumora::model::Rgb& c) const { c = m_clrCurve; }

  // ---- Curve (GUI thread).
  void UpdateCurve();
  void UpdateZeroLine();

  // ---- Device items, written with bFrame FALSE by the whole-block fill.
  std::unique_ptr<CSendData> WriteLevelItem(bool bFrame);
  std::unique_ptr<CSendData> WriteCrossoverItem(bool bFrame);
  std::unique_ptr<CSendData> WriteNoiseGateItem(bool bFrame);
  std::unique_ptr<CSendData> WriteSectionItem(bool bFrame);
  void FillDeviceImage();
  void LoadFromDeviceImage(const std::uint8_t* pBlock);

  // Name, eleven values and the chain; loading a short archive fails and changes nothing.
  bool Serialize(lumora::platform::Archive& ar);

  // ---- Members, in the order the program knows them.
  lumora::platform::Point m_ptCurve[kGraphPoints] = {};
  PointF m_ptfCurve[kGraphPoints] = {};
  int m_nZeroY = 0;
  int m_nGraphHeight = 0, m_nGraphWidth = 0;

 private:
  static std::uint8_t* Block();

  CKTVEQ m_EQ;
  char m_szName[kNameSize] = {};
  int m_nStageLevel = 0;
  int m_nOn = 1;
  int m_nMode = 1;
  int m_nPolarity = 0;
  int m_nDelay = 0;
  int m_nGain = 400;
  bool m_bMuted = false;
  int m_nNoiseGate = 40;
  short m_nSectLevel = 500;
  int m_nSectA = 0, m_nSectB = 0;
  std::uint8_t m_byIndex = 0;
  lumora::model::Rgb m_clrColor = 0;
  lumora::model::Rgb m_clrCurve = 0;
  bool m_bShown = true;
  std::atomic<bool> m_bLevelDirty{false}, m_bNameDirty{false}, m_bNoiseGateDirty{false},
      m_bSectDirty{false};
  int m_bAllBypassed = 0;
};
