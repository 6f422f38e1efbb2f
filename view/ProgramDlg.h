#pragma once
// The device-preset dialog: the six stored presets in a grid, and the mode's action (load, save
// as, delete) on a slot. It stays open across actions; only Quit or closing the window ends it.
// What an action needs of the device it asks of its host, the view.
#include <QDialog>
#include <QString>

#include "controls/core/grid/GridTypes.h"
#include "view/ViewGlobals.h"

class CComboGridCtrl;
class QPushButton;

class PresetSlotHost {
 public:
  virtual ~PresetSlotHost() = default;
  virtual bool IsLinked() const = 0;
  // Recalls a stored preset (1..6) into the current preset.
  virtual void ReadPresetFromDevice(int nPreset) = 0;
  virtual void ShowPresetNameDirty(bool bDirty) = 0;
  // Stores the current settings in slot nPreset and plays it.
  virtual void SendAllToDevice(int nPreset, bool bFromModel) = 0;
  virtual void DeleteCurrentPreset(int nPreset) = 0;
  virtual void SendCommand(int nItem, int nArg) = 0;
  virtual void ShowConnectFailed() = 0;
};

// Private messages the dialog posts to itself (numbered apart from every other private message).
inline constexpr unsigned WM_PRESET_SAVE_CELL = 0x0400 + 410;
inline constexpr unsigned WM_PRESET_LOAD_CELL = 0x0400 + 411;
inline constexpr unsigned WM_PRESET_DELETE_CELL = 0x0400 + 412;

class CProgramDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kModeLoad = 0, kModeSave = 1, kModeDelete = 2;
  static constexpr int kGridId = 2724, kActionId = 2727;

  explicit CProgramDlg(QWidget* parent = nullptr);
  ~CProgramDlg() override;

  // Grid, slot names and texts; run when the dialog is shown, after m_pView and m_nMode are set.
  void OnInitDialog();
  void SetupGrid();
  void FitSlotsToGrid();
  void FillPresetGrid();
  void SetTexts();

  // The three actions, on m_nPreset.
  void LoadPreset();
  void SavePresetAs();
  void DeletePreset();

  // Requests on a cell: go ahead only for a slot row.
  void OnAction();
  void RequestLoad(CGridCellId cell);
  void RequestSave(CGridCellId cell);
  void RequestDelete(CGridCellId cell);

  PresetSlotHost* m_pView = nullptr;
  QPushButton* m_btnQuit;
  QPushButton* m_btnAction;
  int m_nMode = kModeLoad;
  CComboGridCtrl* m_Grid;
  int m_nPreset = 1;
  QString m_strName;
  CGridCellId m_cellSave{-1, -1};
  CGridCellId m_cellLoad{-1, -1};
  CGridCellId m_cellDelete{-1, -1};

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  bool IsSlotRow(CGridCellId cell) const;
  void OnGridNotify(int nId, int nCode, int nRow, int nCol);
  void OnMenuCommand(int nCommand);
  void Post(unsigned nMessage);
  bool m_bInitDone = false;
};

// The open device-preset dialog, null when none is open: the transmission window disables it
