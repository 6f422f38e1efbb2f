#pragma once
// The pop-up window of a drop-list button, holding its list. It closes when the user clicks
// anywhere outside it, which also ends any choice in progress.
#include <QWidget>

class CComBoxBtn;
class CDropListBox;

class CDropWnd : public QWidget {
  Q_OBJECT
 public:
  // The pop-up is a child of its button in Qt's ownership and lives as long as it.
  explicit CDropWnd(CComBoxBtn* pOwner);

  CDropListBox& List() { return *m_pList; }
  bool IsShown() const { return m_bShown; }

  // The list reports a selection made by the user: a choice when the pointer is over the
  // pop-up, else the list returns to the remembered entry and nothing is reported.
  void OnSelChange();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  CComBoxBtn* m_pOwner;
  CDropListBox* m_pList;  // owned through Qt's parenting
  bool m_bShown = false;
  bool m_bChosen = false;
};
