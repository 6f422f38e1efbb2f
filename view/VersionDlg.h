// The about box: the device's version text as the handshake left it, and the program's version.
#pragma once

#include <QDialog>
#include <QPushButton>

#include "controls/TransparentStatic.h"

class CCVersionDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CCVersionDlg(QWidget* pParent = nullptr);

  CTransparentStatic m_textDevice;    // 1877
  CTransparentStatic m_textSoftware;  // 1875
  CTransparentStatic m_textNote;      // 1876
  QPushButton m_btnQuit;

 private:
  void OnInitDialog();
};
