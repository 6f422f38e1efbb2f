#pragma once
// A grid set up the way the device-preset dialog sets up its slot grid: 7 x 2 with one fixed row
// and column, the name column 262 pixels wide, blue grid lines, Arial 16, not editable, single-row
// selection, every cell centred on one line with an ellipsis, and six slot names filled in.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "controls/core/grid/GridNotify.h"
#include "controls/grid/ComboGridCtrl.h"

namespace gridtest {

// The grid control's rectangle on the dialog (21,4 201 x 92 dialog units at Arial 9).
inline const QRect kGridRect(31, 7, 301, 172);
inline const char* const kSlotNames[6] = {"Factory", "Club night", "", "Bass boost", "", "Quiet"};

inline void SetupPresetGrid(CComboGridCtrl& grid) {
  grid.SetRowCount(7);
  grid.SetFixedRowCount(1);
  grid.SetColumnCount(2);
  grid.SetFixedColumnCount(1);
  grid.SetColumnWidth(1, 262);
  grid.SetRowResize(false);
  grid.SetSingleRowSelection(true);
  grid.SetEditable(false);
  for (int r = 0; r < grid.GetRowCount(); ++r)
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      GridItemInfo info;
      info.row = r;
      info.col = c;
      info.mask = GRID_MASK_TEXT | GRID_MASK_FORMAT;
      info.nFormat = 0x8025;
      grid.SetItemFromList(&info);
    }
  grid.SetItemText(0, 0, "No.");
  grid.SetItemText(0, 1, "Name");
  grid.SetSelectedRange(1, 0, 1, grid.GetColumnCount() - 1, false);
  grid.EnsureVisible(1, 0);
  grid.SetGridColor(GridRGB(51, 153, 255));
  QFont arial16(QStringLiteral("Arial"));
  arial16.setPixelSize(16);
  grid.SetFont(arial16, true);
}

inline void FillPresetGrid(CComboGridCtrl& grid) {
  for (int slot = 1; slot <= 6; ++slot) {
    grid.SetItemText(slot, 1, kSlotNames[slot - 1]);
    grid.SetItemText(slot, 0, std::to_string(slot));
  }
  grid.SetFocusCell(1, 1);
  grid.SetEditable(false);
  grid.SetItemText(0, 0, "No.");
  grid.SetItemText(0, 1, "Preset");
}

// The dialog around the grid, with the grid bound to control id 2724.
template <typename Grid = CComboGridCtrl>
struct PresetDialogOf {
  QWidget dlg;
  Grid* grid = nullptr;
  PresetDialogOf() {
    dlg.resize(368, 240);
    dlg.setWindowTitle(QStringLiteral("Load Machine Preset"));
    QPalette pal = dlg.palette();
    pal.setColor(QPalette::Window, QColor(227, 228, 238));
    dlg.setPalette(pal);
    dlg.setAutoFillBackground(true);
    grid = new Grid(&dlg);
    grid->setGeometry(kGridRect);
    grid->SetDlgCtrlID(2724);
    SetupPresetGrid(*grid);
    FillPresetGrid(*grid);
    dlg.show();
    dlg.activateWindow();
    QApplication::processEvents();
  }
};
using PresetDialog = PresetDialogOf<>;

// The grid's client area as drawn now.
inline QImage Snapshot(CGridCtrl& grid) {
  return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace gridtest
