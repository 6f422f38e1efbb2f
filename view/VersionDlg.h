// The about box: the device's version text as the handshake left it, and the program's version.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "controls/TransparentStatic.h"

class CCVersionDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CCVersionDlg(QWidget* pParent = nullptr);

  // The program's picture.
  static constexpr int kPictureBitmap = 275;
  QLabel m_picture;                   // 2065
  CTransparentStatic m_textDevice;    // 1877
  CTransparentStatic m_textSoftware;  // 1875
  CTransparentStatic m_textNote;      // 1876
  QPushButton m_btnQuit;

 private:
  void OnInitDialog();
};
