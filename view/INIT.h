#pragma once
// Confirmation of the factory reset; the modal result 1 (Accepted) means OK.
#include <QDialog>

class QLabel;
class QPushButton;

class CINIT : public QDialog {
  Q_OBJECT
 public:
  explicit CINIT(QWidget* parent = nullptr);

  QPushButton* OkButton() const { return m_pOk; }
  QPushButton* CancelButton() const { return m_pCancel; }
  QLabel* Header() const { return m_pHeader; }
  QLabel* Text() const { return m_pText; }

 private:
  QPushButton* m_pOk;
  QPushButton* m_pCancel;
  QLabel* m_pHeader;
  QLabel* m_pText;
};
