#pragma once
// What both in-place editors keep of their grid: the cell, the key that ended the edit, and the
// one end-of-edit report to the grid, after which the editor goes away.
#include <QPointer>
#include <QString>

class CGridCtrl;
class QWidget;

// The key code a Qt key stands for in the grid and its editors (Tab, the page, Home, End and arrow
// keys, Delete); 0 for any other key.
unsigned GridKeyFromQt(int nKey);
// Page Up, Page Down and the arrows: the keys that may leave an in-place editor.
bool IsGridExitKey(unsigned nKey);

class CGridEditorLink {
 public:
  CGridEditorLink(CGridCtrl* pOwner, int nRow, int nCol);
  virtual ~CGridEditorLink();

  // The grid is going away: report nothing more to it.
  void Detach() { m_pOwner = nullptr; }
  int GetRow() const { return m_nRow; }
  int GetColumn() const { return m_nCol; }
  unsigned GetLastKey() const { return m_nLastChar; }

 protected:
  // Sends the end-of-edit report once and lets the editor delete itself.
  void EndEdit(QWidget* pEditor, const QString& strText);
  // Stores the ending key and gives the focus back to the grid, which ends the edit.
  void Finish(QWidget* pEditor, const QString& strText, unsigned nKey);

  QPointer<CGridCtrl> m_pOwner;
  int m_nRow;
  int m_nCol;
  unsigned m_nLastChar = 0;
  bool m_bEnded = false;
};
