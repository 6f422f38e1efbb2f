#pragma once
// CInPlaceEdit: the edit box the grid opens over a cell. It takes at most 8 characters, ends on
// Tab, Return, Escape (which puts the old text back), an arrow key when the edit was started by a
// key, or the loss of the focus, and then reports its text and the ending key to the grid.
#include <QLineEdit>
#include <QRect>

#include "controls/grid/GridEditorLink.h"

class CInPlaceEdit : public QLineEdit, public CGridEditorLink {
  Q_OBJECT

 public:
  CInPlaceEdit(CGridCtrl* pParent, const QRect& rect, unsigned nStyle, int nID, int nRow,
               int nColumn, const QString& sInitText, unsigned nFirstChar);
  ~CInPlaceEdit() override;

  static constexpr int kMaxChars = 8;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool focusNextPrevChild(bool bNext) override;

 private:
  void TypeChar(unsigned nChar);
  void WidenToText();

  QString m_sInitText;
  bool m_bExitOnArrows;
  QRect m_Rect;
};
