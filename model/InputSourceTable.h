// Which input sources may be chosen, per device variant and selected input.
#pragma once

struct CInputSourceTable {
  // Columns: the items of the input-source menu.
  static constexpr int kSources = 7;  // S/PDIF, Hi.Level, Bluetooth, AUX1, AUX2, AUX3, OFF
  static constexpr int kSourceOff = 6;
  static constexpr int kRowsVariant0 = 6, kRowsVariant1 = 5, kRowsVariant2 = 4;

  int nCurrent;            // current input source 0..6
  bool bEnable[kSources];  // whether each source may be chosen
  bool bRowsVariant0[kRowsVariant0][kSources];
  bool bRowsVariant1[kRowsVariant1][kSources];
  bool bRowsVariant2[kRowsVariant2][kSources];

  // Current source OFF, the three row tables filled, bEnable = row 0 of variant 0.
  void Init();
  void FillRowsVariant0();
  void FillRowsVariant1();
  void FillRowsVariant2();
  // Row `input` of the variant's table into bEnable (an input without a row copies nothing);
  // 1 when the current source may still be chosen, else the source falls back to OFF and 0.
  int SelectSourceRow(int nInput, int nVariant);
  // Makes k the current source; false (nothing changes) when k is outside 0..6, is the current
  // source already, or is not offered.
  bool SelectSource(int k);
  void CopyRowVariant0(int nInput, bool (&dest)[kSources]) const;
  void CopyRowVariant1(int nInput, bool (&dest)[kSources]) const;
  void CopyRowVariant2(int nInput, bool (&dest)[kSources]) const;
};

// GUI thread.
extern CInputSourceTable g_InputSources;
