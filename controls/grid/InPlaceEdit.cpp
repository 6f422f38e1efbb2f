/*
 * Provides a one-line text editor placed on the grid's viewport over a cell. The constructor fills
 * it with the cell's text and then applies the key or click that started the edit. keyPressEvent
 * sorts each key into one that ends the edit through Finish, one the line edit handles itself, or
 * a typed character. Typing can widen the box to fit the text. Losing the focus ends the edit
 * through EndEdit.
 */
#include "controls/grid/InPlaceEdit.h"

#include <QFontMetrics>
#include <QKeyEvent>

#include "controls/core/grid/GridNotify.h"
#include "controls/grid/GridCtrl.h"

using namespace grid;

CInPlaceEdit::CInPlaceEdit(CGridCtrl* pParent, const QRect& rect, unsigned nStyle, int nID,
                           int nRow, int nColumn, const QString& sInitText, unsigned nFirstChar)
    : QLineEdit(pParent->viewport()),
      CGridEditorLink(pParent, nRow, nColumn),
      m_sInitText(sInitText),
      m_bExitOnArrows(nFirstChar != VK_LBUTTON),
      m_Rect(rect) {
  setObjectName(QStringLiteral("InPlaceEdit%1").arg(nID));
  setGeometry(rect);
  setFrame(true);
  // ES_RIGHT is checked before ES_CENTER; a style with neither gives left alignment.
  setAlignment((nStyle & ES_RIGHT)    ? Qt::AlignRight | Qt::AlignVCenter
               : (nStyle & ES_CENTER) ? Qt::AlignHCenter | Qt::AlignVCenter
                                      : Qt::AlignLeft | Qt::AlignVCenter);
  setFont(pParent->GetFont());
  setMaxLength(kMaxChars);
  setText(sInitText);
  show();
  setFocus();
  // A click or Return keeps the text with the caret at its end, and Backspace deletes its last
  // character. A navigation key selects everything, and any other code selects everything and then
  // types the character without its GRID_TYPED_CHAR flag, so the typed character replaces the old
  // text.
  switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
      end(false);
      break;
    case VK_BACK:
      end(false);
      TypeChar(nFirstChar);
      break;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      selectAll();
      break;
    default:
      selectAll();
      TypeChar(nFirstChar & ~GRID_TYPED_CHAR);
      break;
  }
}

CInPlaceEdit::~CInPlaceEdit() = default;

// A character as typed: Backspace deletes, characters beyond ASCII are refused (the field stores
// single bytes), control characters do nothing.
void CInPlaceEdit::TypeChar(unsigned nChar) {
  if (nChar == VK_BACK) {
    backspace();
  } else if (nChar >= 0x20 && nChar < 0x7F) {
    insert(QString(QChar(static_cast<char16_t>(nChar))));
    WidenToText();
  }
}

// The box only grows, and its right edge is clamped to the parent's width. Example: at x 100 with
// width 60, text 70 pixels wide plus 8 for the two spaces needs 78, so the new right edge is 170
// and the box becomes 70 wide.
void CInPlaceEdit::WidenToText() {
  const QFontMetrics fm(font());
  const int nNeeded = fm.horizontalAdvance(text() + QStringLiteral("  "));
  if (nNeeded <= width()) return;
  int nRight = x() + fm.horizontalAdvance(text());
  if (QWidget* p = parentWidget()) nRight = std::min(nRight, p->width());
  if (nRight > x() + width()) resize(nRight - x(), height());
}

// Returning false keeps Tab from moving the focus, so Tab reaches keyPressEvent and ends the edit.
bool CInPlaceEdit::focusNextPrevChild(bool) { return false; }

void CInPlaceEdit::keyPressEvent(QKeyEvent* e) {
  const bool bCtrl = e->modifiers() & Qt::ControlModifier;
  if (const unsigned nNav = GridKeyFromQt(e->key()); IsGridExitKey(nNav)) {
    // Ctrl with an exit key always leaves the box, whatever started the edit.
    if (m_bExitOnArrows || bCtrl) {
      Finish(this, text(), nNav);
      return;
    }
    QLineEdit::keyPressEvent(e);
    return;
  }
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      Finish(this, text(), VK_TAB);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Finish(this, text(), VK_RETURN);
      return;
    case Qt::Key_Escape:
      // The old text is restored first, so the report to the grid carries the text the cell had.
      setText(m_sInitText);
      Finish(this, text(), VK_ESCAPE);
      return;
    case Qt::Key_Home:
    case Qt::Key_End:
      // Home and End are not exit keys, so here they move the caret.
      QLineEdit::keyPressEvent(e);
      return;
    default:
      break;
  }
  const QString t = e->text();
  // Input whose first character is beyond ASCII is dropped, the same rule TypeChar applies.
  if (!t.isEmpty() && t.at(0).unicode() >= 0x80) return;
  QLineEdit::keyPressEvent(e);
  WidenToText();
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // After Finish this call does nothing, because EndEdit has already reported.
  EndEdit(this, text());
}

// An empty handler means a right click shows no context menu.
void CInPlaceEdit::contextMenuEvent(QContextMenuEvent*) {}
