#pragma once
// The left/right link question of the speaker map: in which direction the left and right
// outputs are made equal before they are linked. m_nDirection: 0 left onto right, 1 right onto
// left; it always holds the selected radio button.
#include <QDialog>

class CButtonRadio;
class CTransparentStatic;
class QPushButton;

class CAll_Link_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAll_Link_Dlg(QWidget* parent = nullptr);

  int m_nDirection = 0;
  CTransparentStatic* m_pText;
  CButtonRadio* m_pLeftToRight;
  CButtonRadio* m_pRightToLeft;
  QPushButton* m_pOk;
  QPushButton* m_pCancel;
};
