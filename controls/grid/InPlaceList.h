#pragma once
// CInPlaceList: the drop-down editor over a cell of a column that has an option list.
#include <QComboBox>
#include <QLineEdit>
#include <QRect>
#include <QStringList>

#include "controls/grid/GridEditorLink.h"

// The edit part of the drop-down: hands its ending keys to the list.
class CInPlaceListEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CInPlaceListEdit(QWidget* pParent = nullptr) : QLineEdit(pParent) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool focusNextPrevChild(bool) override { return false; }
};

class CInPlaceList : public QComboBox, public CGridEditorLink {
  Q_OBJECT

 public:
  CInPlaceList(CGridCtrl* pParent, QRect rect, int nStyle, int nID, int nRow, int nColumn,
               const QStringList& arOptions, const QString& sInitText, unsigned nFirstChar);
  ~CInPlaceList() override;

  void EndEdit() { CGridEditorLink::EndEdit(this, currentText()); }
  // An ending key from the list or its edit part.
  bool HandleKey(int nKey, Qt::KeyboardModifiers mods);

  static constexpr int kListLines = 4;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  QString m_sInitText;
  CInPlaceListEdit* m_pEdit = nullptr;
};
