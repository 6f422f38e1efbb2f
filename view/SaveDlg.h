#pragma once
// Asks the name under which the current settings are stored in a device slot. It tests nothing
// itself: the device-preset dialog checks the name after OK.
#include <QDialog>
#include <QString>

class CChEnEdit;
class QLabel;
class QPushButton;

class CSaveDlg : public QDialog {
  Q_OBJECT
 public:
  // The edit takes at most this many device-text bytes.
  static constexpr int kMaxNameBytes = 13;

  explicit CSaveDlg(QWidget* parent = nullptr);

  // Shows the dialog's texts for m_nPreset; called when the dialog is shown.
  void SetTexts();
  void accept() override;

  QPushButton* m_btnOk;
  QPushButton* m_btnCancel;
  CChEnEdit* m_editName;
  QLabel* m_staticNo;
  int m_nPreset = 1;
  QString m_strName;
  QString m_strLabel;

 protected:
  void showEvent(QShowEvent* e) override;
};
