// The effect block: a name, eleven parameter bytes in two groups and a small chain of three
// peaking bands with a high-pass and a low-pass. No page edits it and the change walk never sends
// it; it keeps the effect area of the image and of the archive form in step with the objects.
#pragma once

#include <cstdint>
#include <string>

#include "model/KTVEQ.h"
#include "platform/Archive.h"

class CEffect_Data {
 public:
  CEffect_Data();
  CEffect_Data(const CEffect_Data&) = delete;
  CEffect_Data& operator=(const CEffect_Data&) = delete;

  // From an effect area of an image (152 bytes); marks nothing.
  void LoadFromDeviceImage(const std::uint8_t* pArea);
  void LoadCrossover(const std::uint8_t rec[8]);
  // Into the effect area of g_CurPreset; bytes the block does not own keep their values.
  void FillDeviceImage();
  void FillCrossover();
  void SetAllDirty(bool b);
  // Name, ten values (B5 is not stored) and the all-flat flag, then the chain. Loading a short
  // archive fails and changes nothing.
  bool Serialize(lumora::platform::Archive& ar);

  const std::string& GetName() const { return m_strName; }
  CFilter* GetHighPass() const { return m_Eq.GetAt(3); }
  CFilter* GetLowPass() const { return m_Eq.GetAt(4); }
  CKTVEQ& GetEq() { return m_Eq; }

  // ---- Members, in the order the program knows them. The values are device bytes that
  // nothing in the program interprets.
  std::string m_strName = "Effect";
  int m_nA1 = 20, m_nA2 = 84, m_nA4 = 68, m_nA5 = 0, m_nA3 = 50;
  int m_nB5 = 50, m_nB1 = 18, m_nB2 = 50, m_nB3 = 0, m_nB4 = 40, m_nB6 = 0;
  CKTVEQ m_Eq;
  int m_bAllFlat = 0;
};
