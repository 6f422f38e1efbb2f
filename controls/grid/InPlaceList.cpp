/*
 * Provides a drop-down editor, a combo box placed on the grid's viewport over a cell and filled
 * with the column's options. It is editable unless the style is CBS_DROPDOWNLIST, and then a
 * CInPlaceListEdit serves as its text part. Keys pressed in the text part go through the same
 * HandleKey as keys pressed in the combo box. Escape, Tab and Return end the edit through Finish.
 * The edit also ends when the focus moves outside the combo box and its popup list.
 */
#include "controls/grid/InPlaceList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>

#include "controls/core/grid/GridNotify.h"
#include "controls/grid/GridCtrl.h"

using namespace grid;

void CInPlaceListEdit::keyPressEvent(QKeyEvent* e) {
  // After setLineEdit the combo box is the edit's parent; with any other parent the key gets the
  // normal line-edit handling.
  if (auto* pList = qobject_cast<CInPlaceList*>(parentWidget()))
    if (pList->HandleKey(e->key(), e->modifiers())) return;
  QLineEdit::keyPressEvent(e);
}

CInPlaceList::CInPlaceList(CGridCtrl* pParent, QRect rect, int nStyle, int nID, int nRow,
                           int nColumn, const QStringList& arOptions, const QString& sInitText,
                           unsigned nFirstChar)
    : QComboBox(pParent->viewport()),
      CGridEditorLink(pParent, nRow, nColumn),
      m_sInitText(sInitText) {
  setObjectName(QStringLiteral("InPlaceList%1").arg(nID));
  // Every style other than CBS_DROPDOWNLIST gives an editable box.
  const bool bEditable = nStyle != CBS_DROPDOWNLIST;
  setEditable(bEditable);
  if (bEditable) {
    m_pEdit = new CInPlaceListEdit(this);
    m_pEdit->setObjectName(QStringLiteral("InPlaceListEdit%1").arg(IDC_COMBOEDIT));
    setLineEdit(m_pEdit);
  }
  setMaxVisibleItems(kListLines);
  addItems(arOptions);
  setFont(pParent->GetFont());
  // Wide enough for the widest option, its scroll bar and a space either side.
  const QFontMetrics fm(font());
  int nWidest = 0;
  for (const QString& s : arOptions) nWidest = std::max(nWidest, fm.horizontalAdvance(s));
  // Example: a widest option of 90 pixels, a 16-pixel scroll bar and 4-pixel spaces need 90 + 16 +
  // 8 = 114 pixels, which sets the width of a narrower cell and the popup's minimum width.
  const int nNeeded = nWidest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                      2 * fm.horizontalAdvance(QLatin1Char(' '));
  if (rect.width() < nNeeded) rect.setWidth(nNeeded);
  setGeometry(rect);
  view()->setMinimumWidth(nNeeded);
  // An exact, case-sensitive match is required; with no match the index is -1, no item is
  // selected, and an editable box shows the initial text as typed text.
  const int nIndex = findText(sInitText, Qt::MatchExactly | Qt::MatchCaseSensitive);
  setCurrentIndex(nIndex);
  if (nIndex < 0 && bEditable) setEditText(sInitText);
  show();
  setFocus();
  // A box that cannot be edited ignores the key that started the edit.
  if (!m_pEdit) return;
  if (nFirstChar == VK_LBUTTON || nFirstChar == VK_RETURN) {
    m_pEdit->end(false);
  } else if (nFirstChar == VK_BACK) {
    m_pEdit->end(false);
    m_pEdit->backspace();
  } else if (nFirstChar >= VK_PRIOR && nFirstChar <= VK_DOWN) {
    m_pEdit->selectAll();
  } else {
    m_pEdit->selectAll();
    const unsigned nChar = nFirstChar & ~GRID_TYPED_CHAR;
    if (nChar >= 0x20 && nChar < 0x7F)
      m_pEdit->insert(QString(QChar(static_cast<char16_t>(nChar))));
  }
}

CInPlaceList::~CInPlaceList() = default;

bool CInPlaceList::HandleKey(int nKey, Qt::KeyboardModifiers mods) {
  const bool bCtrl = mods & Qt::ControlModifier;
  const unsigned nNav = GridKeyFromQt(nKey);
  switch (nKey) {
    case Qt::Key_Escape:
      // Escape restores both the text and the selected item and reports the initial text, not what
      // is shown.
      setEditText(m_sInitText);
      setCurrentIndex(findText(m_sInitText, Qt::MatchExactly | Qt::MatchCaseSensitive));
      Finish(this, m_sInitText, VK_ESCAPE);
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      Finish(this, currentText(), VK_TAB);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Finish(this, currentText(), VK_RETURN);
      return true;
    default:
      return false;
  }
  // Arrows move in the list; with Ctrl they leave it.
  if (!IsGridExitKey(nNav) || !bCtrl) return false;
  Finish(this, currentText(), nNav);
  return true;
}

void CInPlaceList::keyPressEvent(QKeyEvent* e) {
  // Keys that HandleKey does not take, the arrows among them, go to QComboBox and move the
  // selection.
  if (HandleKey(e->key(), e->modifiers())) return;
  QComboBox::keyPressEvent(e);
}

void CInPlaceList::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  QWidget* pFocus = QApplication::focusWidget();
  // Focus moving to the combo box, its edit part or its popup list keeps the edit open; focus
  // moving anywhere else, or to no widget, ends it.
  if (pFocus && (pFocus == this || isAncestorOf(pFocus) || pFocus == view())) return;
  EndEdit();
}
