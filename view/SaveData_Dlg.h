#pragma once
// The exit prompt: save the current preset to a file before quitting? m_nResult: 6 Yes, 7 No,
// 2 Cancel.
#include <QDialog>

class QLabel;
class QPushButton;

class CSaveData_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSaveData_Dlg(QWidget* parent = nullptr);

  QPushButton* YesButton() const { return m_pYes; }
  QPushButton* NoButton() const { return m_pNo; }
  QPushButton* CancelButton() const { return m_pCancel; }
  QLabel* Question() const { return m_pQuestion; }

  int m_nResult = 1;

 public:
  // Escape, the close box and Cancel all end here.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void OnYes();
  void OnNo();

  QPushButton* m_pYes;
  QPushButton* m_pNo;
  QPushButton* m_pCancel;
  QLabel* m_pQuestion;
};
