/*
 * Runs the device-preset dialog: a grid lists each stored slot under a header row, and a Load,
 * Save or Delete request on a slot comes from the action button, a double-click, the Delete key or
 * the grid's menu. Each path stores its cell in the mode's m_cell member and goes through a
 * Request method, which keeps only slot rows, sets m_nPreset and calls the matching action.
 * Double-clicks are posted back and carried out from event(). Device work goes to the
 * PresetSlotHost in m_pView.
 */
#include "view/ProgramDlg.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "controls/SharedResources.h"
#include "controls/SkinFont.h"
#include "controls/core/grid/GridNotify.h"
#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/MessageBox.h"
#include "controls/dialogs/ModalSeam.h"
#include "controls/grid/ComboGridCtrl.h"
#include "model/Conversions.h"
#include "model/CurrentPreset.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/PresetLock.h"
#include "model/SystemItems.h"
#include "platform/DeviceText.h"
#include "platform/qt/PostedMessage.h"
#include "view/SaveDlg.h"

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial9;
using lumora::model::kLockEqModeOffset;
using lumora::platform::PostedMessage;

namespace {
constexpr int kNameField = 16;
// Names are compared on the bytes the save dialog's edit can hold.
constexpr int kNameCompareBytes = 13;
constexpr int kNameColumnWidth = 262;
constexpr unsigned kCellFormat = 0x8025;

// The fixed-caption code for the interface language, given as AfxMessageBox's last argument.
int PromptId() { return g_bChineseUi ? -2 : -3; }

void ShowMessage(const char* pszCn, const char* pszEn) {
  AfxMessageBox(UiText(pszCn, pszEn), 0, PromptId());
}

QString SlotName(int nSlot) {
  return QString::fromStdString(lumora::model::ReadStoredPresetName(nSlot));
}
}  // namespace

CProgramDlg::CProgramDlg(QWidget* parent) : QDialog(parent) {
  setFixedSize(DluRect(0, 0, 245, 120, kArial9).size());
  setFont(SkinFont("Arial", 12));
  m_Grid = new CComboGridCtrl(this);
  m_Grid->setGeometry(DluRect(21, 4, 201, 92, kArial9));
  m_Grid->SetDlgCtrlID(kGridId);
  m_btnAction = new QPushButton(this);
  m_btnAction->setGeometry(DluRect(52, 101, 50, 14, kArial9));
  m_btnQuit = new QPushButton(this);
  m_btnQuit->setGeometry(DluRect(141, 101, 50, 14, kArial9));
  // Enter must not press a button: the dialog has no default button.
  for (QPushButton* p : {m_btnAction, m_btnQuit}) p->setAutoDefault(false);
  // Quit only rejects, so no action closes the dialog.
  connect(m_btnAction, &QPushButton::clicked, this, &CProgramDlg::OnAction);
  connect(m_btnQuit, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_Grid, &CGridCtrl::gridNotify, this, &CProgramDlg::OnGridNotify);
  connect(m_Grid, &CGridCtrl::menuCommand, this, &CProgramDlg::OnMenuCommand);
}

CProgramDlg::~CProgramDlg() {
  // Clears the global only while it still points at this dialog, so a newer dialog's registration
  // survives.
  if (g_pProgramDlg == this) g_pProgramDlg = nullptr;
}

void CProgramDlg::showEvent(QShowEvent* e) {
  // Initialization runs on the first show only; later shows keep the grid and its focus.
  const bool bFirst = !m_bInitDone;
  if (bFirst) OnInitDialog();
  QDialog::showEvent(e);
  // The scroll ranges need the grid on screen.
  if (bFirst) FitSlotsToGrid();
}

void CProgramDlg::OnInitDialog() {
  m_bInitDone = true;
  m_nPreset = 1;
  SetupGrid();
  FillPresetGrid();
  g_pProgramDlg = this;
}

void CProgramDlg::SetupGrid() {
  CComboGridCtrl& grid = *m_Grid;
  // Row 0 is the header, so a slot's row index equals its slot number: row 3 is slot 3.
  grid.SetRowCount(kStoredPresets + 1);
  grid.SetFixedRowCount(1);
  grid.SetColumnCount(2);
  grid.SetFixedColumnCount(1);
  grid.SetColumnWidth(1, kNameColumnWidth);
  grid.SetRowResize(false);
  grid.SetSingleRowSelection(true);
  grid.SetEditable(false);
  for (int r = 0; r < grid.GetRowCount(); ++r)
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      GridItemInfo info;
      info.row = r;
      info.col = c;
      info.mask = GRID_MASK_TEXT | GRID_MASK_FORMAT;
      info.nFormat = kCellFormat;
      grid.SetItemFromList(&info);
    }
  grid.SetItemText(0, 0, "No.");
  grid.SetItemText(0, 1, "Name");
  grid.SetSelectedRange(1, 0, 1, grid.GetColumnCount() - 1, false);
  grid.EnsureVisible(1, 0);
  grid.SetGridColor(GridRGB(51, 153, 255));
  grid.SetFont(g_fontArial16, true);
}

void CProgramDlg::FitSlotsToGrid() {
  // The header and all six slots stand in the dialog's fixed grid: a slot scrolled out of sight
  // is easily taken for none.
  CComboGridCtrl& grid = *m_Grid;
  const int nRows = grid.GetRowCount();
  const int nClient = grid.contentsRect().height();
  // Rows shrink only when they overflow: 7 rows of 30 px in a 180 px client become 180/7 = 25 px
  // each, the 5 px left over staying empty.
  if (nRows * grid.GetRowHeight(0) > nClient)
    for (int r = 0; r < nRows; ++r) grid.SetRowHeight(r, nClient / nRows);
  // The name column keeps its width; the number column gives way.
  const int nWidth = grid.contentsRect().width();
  if (grid.GetColumnWidth(0) + grid.GetColumnWidth(1) > nWidth)
    grid.SetColumnWidth(0, std::max(0, nWidth - grid.GetColumnWidth(1)));
  grid.ResetScrollBars();
}

void CProgramDlg::FillPresetGrid() {
  for (int nSlot = 1; nSlot <= kStoredPresets; ++nSlot) {
    m_strName = SlotName(nSlot);
    m_Grid->SetItemText(nSlot, 1, m_strName.toStdString());
    m_Grid->SetItemText(nSlot, 0, std::to_string(nSlot));
  }
  // The focus starts on slot 1, so pressing the action button without a click acts on slot 1.
  m_Grid->SetFocusCell(1, 1);
  SetTexts();
  update();
}

void CProgramDlg::SetTexts() {
  m_Grid->SetEditable(false);
  static constexpr const char* kTitles[3][2] = {{"加载 机器预置场景", "Load Machine Preset"},
                                                {"另存为 机器预置场景", "Save As Machine Preset"},
                                                {"删除 机器预置场景", "Delete Machine Preset"}};
  static constexpr const char* kActions[3][2] = {
      {"加载", "Load"}, {"保存", "Save"}, {"删除", "Delete"}};
  // A mode outside 0..2 shows the Load texts, just as OnAction and the double-click treat it as
  // Load.
  const int nMode = (m_nMode >= kModeLoad && m_nMode <= kModeDelete) ? m_nMode : kModeLoad;
  setWindowTitle(UiText(kTitles[nMode][0], kTitles[nMode][1]));
  m_btnAction->setText(UiText(kActions[nMode][0], kActions[nMode][1]));
  m_Grid->SetItemText(0, 0, UiText("序号", "No.").toStdString());
  m_Grid->SetItemText(0, 1, UiText("场景名", "Preset").toStdString());
  m_btnQuit->setText(UiText("退出", "Quit"));
}

bool CProgramDlg::IsSlotRow(CGridCellId cell) const {
  // Refuses the header row and the {-1, -1} cells the members start with, so a request before any
  // cell was picked does nothing.
  return cell.row >= 1 && cell.row <= m_Grid->GetRowCount() - 1;
}

void CProgramDlg::OnAction() {
  const CGridCellId cell = m_Grid->GetFocusCell();
  if (m_nMode == kModeSave) {
    m_cellSave = cell;
    RequestSave(cell);
  } else if (m_nMode == kModeDelete) {
    m_cellDelete = cell;
    RequestDelete(cell);
  } else {
    m_cellLoad = cell;
    RequestLoad(cell);
  }
}

void CProgramDlg::RequestLoad(CGridCellId cell) {
  if (!IsSlotRow(cell)) return;
  m_nPreset = cell.row;
  LoadPreset();
}

void CProgramDlg::RequestDelete(CGridCellId cell) {
  if (!IsSlotRow(cell)) return;
  m_nPreset = cell.row;
  DeletePreset();
}

void CProgramDlg::RequestSave(CGridCellId cell) {
  if (!IsSlotRow(cell)) return;
  m_nPreset = cell.row;
  CSaveDlg dlg;
  dlg.m_nPreset = cell.row;
  // Cancelling the name dialog leaves the slot untouched.
  if (lumora::dialogs::DoModal(dlg) != QDialog::Accepted) return;
  m_strName = dlg.m_strName;
  // Set again after the modal, whose event loop can deliver other requests on this dialog that
  // change m_nPreset.
  m_nPreset = cell.row;
  SavePresetAs();
}

void CProgramDlg::LoadPreset() {
  // Offline or without a host nothing happens, and no message says so.
  if (!g_bOnline || !m_pView) return;
  const int p = m_nPreset;
  lumora::model::TakeStoredPresetHeader(p);
  m_pView->ReadPresetFromDevice(p);
}

void CProgramDlg::SavePresetAs() {
  const int p = m_nPreset;
  // The checks run in this order: empty, all blanks once in device text, fits the field, name
  // free, link up. Each failure changes nothing, and each but the field's shows a message.
  if (m_strName.isEmpty()) {
    ShowMessage("机器预置场景名不能为空!", "The machine preset name can not be empty!");
    return;
  }
  const std::string name = lumora::platform::Utf8ToDeviceTextMarked(m_strName.toStdString());
  if (IsBlankString(name)) {
    ShowMessage("机器预置场景名不能全为空格!", "The machine preset name can not be all spaces!");
    return;
  }
  std::uint8_t field[kNameField] = {};
  if (!StringToField(field, kNameField, name)) return;
  // The prompt comes after the lock is let go: a modal under it would stall the worker.
  if (lumora::model::IsStoredNameTaken(p, field, kNameCompareBytes)) {
    ShowMessage("已有相同的机器预置场景名!", "Have been the same machine preset name!");
    return;
  }
  // A name that cannot reach the device would leave the slot renamed here only.
  if (!m_pView || !m_pView->IsLinked()) {
    if (m_pView) m_pView->ShowConnectFailed();
    return;
  }
  // The model is renamed first; then the grid shows the typed text, the label is marked dirty and
  // the whole current preset is sent to slot p, selecting it.
  lumora::model::RenameStoredPreset(p, field);
  m_Grid->SetItemText(p, 1, m_strName.toStdString());
  m_Grid->update();
  m_pView->ShowPresetNameDirty(true);
  m_pView->SendAllToDevice(p, true);
}

void CProgramDlg::DeletePreset() {
  const int p = m_nPreset;
  const QString question = g_bChineseUi ? QString::fromUtf8("是否删除第%1组场景?").arg(p)
                                        : QString("Are you delete No.%1 preset?").arg(p);
  // Deleting needs a Yes, a device online and a host; a Yes while offline restores the name just
  // as a No does.
  const bool bDelete =
      AfxMessageBox(question, CMessageBox::kYesNo, PromptId()) == CMessageBox::kIdYes &&
      g_bOnline && m_pView;
  // The row comes from the requested cell, or slot p when that cell is not a slot row.
  const int nRow = IsSlotRow(m_cellDelete) ? m_cellDelete.row : p;
  if (!bDelete) {
    // The Delete key has emptied the cell already; the slot keeps its name, so show it again.
    m_Grid->SetItemText(nRow, 1, SlotName(p).toStdString());
    m_Grid->update();
    return;
  }
  m_strName.clear();
  // When the model returns true the host deletes the current preset; otherwise only the name item
  // is sent for slot p.
  const bool bCurrent = lumora::model::ClearStoredPresetName(p);
  m_Grid->SetItemText(nRow, 1, "");
  m_Grid->update();
  if (bCurrent)
    m_pView->DeleteCurrentPreset(p);
  else
    m_pView->SendCommand(lumora::kItemName, p);
}

void CProgramDlg::OnGridNotify(int nId, int nCode, int nRow, int nCol) {
  if (nId != kGridId) return;
  const CGridCellId cell(nRow, nCol);
  // A double-click only records the cell and posts a message, so the action, which may open a
  // modal dialog, runs after the grid's notification returns.
  if (nCode == grid::NM_DBLCLK) {
    if (m_nMode == kModeSave) {
      m_cellSave = cell;
      Post(WM_PRESET_SAVE_CELL);
    } else if (m_nMode == kModeDelete) {
      m_cellDelete = cell;
      Post(WM_PRESET_DELETE_CELL);
    } else {
      m_cellLoad = cell;
      Post(WM_PRESET_LOAD_CELL);
    }
  } else if (nCode == grid::LVN_DELETEITEM) {
    m_cellDelete = cell;
    RequestDelete(cell);
  }
}

void CProgramDlg::OnMenuCommand(int nCommand) {
  // Menu commands act on the right-clicked cell, whatever the mode.
  const CGridCellId cell = m_Grid->GetRightClickCell();
  switch (nCommand) {
    case ID_GRID_LOAD_PRESET:
      m_cellLoad = cell;
      RequestLoad(cell);
      break;
    case ID_GRID_SAVE_PRESET:
      m_cellSave = cell;
      RequestSave(cell);
      break;
    case ID_GRID_DELETE_PRESET:
      m_cellDelete = cell;
      RequestDelete(cell);
      break;
    default:
      break;
  }
}

void CProgramDlg::Post(unsigned nMessage) { lumora::platform::PostMessageTo(this, nMessage, 0, 0); }

bool CProgramDlg::event(QEvent* e) {
  if (auto* pMsg = dynamic_cast<PostedMessage*>(e)) {
    switch (pMsg->Message()) {
      case WM_PRESET_SAVE_CELL:
        RequestSave(m_cellSave);
        return true;
      case WM_PRESET_LOAD_CELL:
        RequestLoad(m_cellLoad);
        return true;
      case WM_PRESET_DELETE_CELL:
        RequestDelete(m_cellDelete);
        return true;
      default:
        break;
    }
  }
  return QDialog::event(e);
}

void CProgramDlg::keyPressEvent(QKeyEvent* e) {
  // Enter and Escape neither close the dialog nor press a button: they only take the focus.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
    setFocus();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void CProgramDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Fills the whole dialog with the skin's brush instead of QDialog's own background.
  p.fillRect(rect(), g_brushDlg);
}
