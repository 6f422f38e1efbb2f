#pragma once
// A text field that takes only digits and Latin letters (and Backspace).
#include <QLineEdit>

class CPassWordEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CPassWordEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};
