#pragma once
// One strip of the output mixer: the levels (0..100) at which the channels of the active input
// source reach one output. A row is an edit (its spin hidden), a fader and an on/off button that
// remembers the level it had, so switching a row off and on again brings it back (from 0 it comes
// back at 100). Levels are read from and written to the output's own mix values, so an edit made
// offline shows again when the mixer is reopened. The rows keep the layout of the source they
// were opened for; which mix values they show and write is the source the device plays now.
#include <QWidget>
#include <array>
#include <cstdint>

#include "panels/NumField.h"

class CBitButton;
class CBitmapSlider;
class CKTV_OutData;
class CPopuMixInput;

namespace lumora::panels {
// The source type the device plays (pc_source_set byte 0), read under the send lock.
int ActiveSourceType();
// Rows a source type lays out: six for high level (1) and AUX (3), two otherwise.
int MixRowsOf(int nSourceType);
// True when the type's rows store mix values: high level, Bluetooth (2), AUX, AUX3 (5).
bool MixRowsStore(int nSourceType);
// The output's mix value of a row (1..6) under a source type; 0 where the type stores none.
int ReadMix(const CKTV_OutData& out, int nSourceType, int nRow);
// Writes it through the output's setter; false where the type stores none.
bool WriteMix(CKTV_OutData& out, int nSourceType, int nRow, int nLevel);
}  // namespace lumora::panels

class CRouteMixCom : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRows = 6;
  // Ids of row k (0-based) of the template.
  static constexpr int kEditIds[kRows] = {2850, 2854, 2858, 2862, 2865, 2869};
  static constexpr int kSpinIds[kRows] = {2852, 2855, 2859, 2863, 2867, 2871};
  static constexpr int kSliderIds[kRows] = {2849, 2851, 2857, 2861, 2866, 2870};
  static constexpr int kOnOffIds[kRows] = {2853, 2856, 2860, 2864, 2868, 2872};
  static constexpr int kEnableIds[kRows] = {2818, 2819, 2820, 2821, 2822, 2823};
  static constexpr int kWidth = 124, kTallHeight = 510, kShortHeight = 164;

  CRouteMixCom(CPopuMixInput& owner, int nOutput, CKTV_OutData* pOut, int nSourceType);

  // Builds the rows for the source type and shows the output's values.
  void SetupStrip();
  // Takes another output object (after the parameter set was reloaded) and shows its values.
  void Bind(CKTV_OutData* pOut);
  void RefreshStrip();
  void SkinEnableButtons();

  // ---- Handlers of row k (0-based).
  void OnSliderMoved(int nSliderId);
  void OnMixLevelEdit(int k);
  void OnMixRowOnOff(int k);
  void OnMixInputEnable(int k);
  // Moves the focus between the level edits of rows 1-4 across the strips.
  void OnCtrlNavKey(int nEditId, int nKey);

  int Output() const { return m_nOutput; }
  int Remembered(int k) const { return m_anRemembered[static_cast<std::size_t>(k)]; }
  QWidget* Control(int nId) const;
  CNumEdit* Edit(int k) const { return m_rows[static_cast<std::size_t>(k)].field.edit; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* pWatched, QEvent* e) override;

 private:
  struct Row {
    lumora::panels::NumField field;
    CBitmapSlider* slider = nullptr;
    CBitButton* onOff = nullptr;
    CBitButton* enable = nullptr;
  };
  // The level v is the row's new value: controls, remembered level, model, button.
  void ApplyLevel(int k, int v);
  void WriteRow(int k, int v);
  void ShowLevel(int k, int v);
  bool Tall() const;

  CPopuMixInput& m_owner;
  int m_nOutput;
  CKTV_OutData* m_pOut;  // borrowed from the parameter set
  const int m_nLayoutType;
  std::array<Row, kRows> m_rows{};
  std::array<int, kRows> m_anRemembered{};
};
