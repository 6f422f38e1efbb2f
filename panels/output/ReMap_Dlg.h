#pragma once
// The speaker-map reset question of the output page: empty the map, restore the default map, or
// leave it. m_nResult: 1 emptied, 2 default, 0 cancelled.
#include <QDialog>

class QLabel;
class QPushButton;

class CReMap_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit CReMap_Dlg(QWidget* parent = nullptr);

  void reject() override;

  int m_nResult = 0;
  QLabel* m_pQuestion;
  QPushButton* m_pEmpty;
  QPushButton* m_pDefault;
  QPushButton* m_pCancel;

 private:
  void OnOK();
  void OnDefault();
};
