#pragma once
// A radio button or check box drawn by the style, its text in a chosen colour directly on the
// page's background.
#include <QColor>

#include "controls/SkinButtonBase.h"

class CButtonRadio : public CSkinButtonBase {
  Q_OBJECT
 public:
  explicit CButtonRadio(QWidget* parent = nullptr, int nCtrlId = 0, bool bCheckBox = false);

  void SetTextColor(QColor cr);
  QColor GetTextColor() const { return m_crText; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool m_bCheckBox;
  QColor m_crText{0, 0, 0};
};
