/*
 * The indicator's state, both labels and both colour pairs are plain members that are read only
 * when it paints.
 */
#pragma once
// An On/OFF indicator: white "On" on grey-blue, or red "OFF" on light grey.
#include <QColor>
#include <QWidget>

class CMuteStatic : public QWidget {
  Q_OBJECT
 public:
  explicit CMuteStatic(QWidget* parent = nullptr);

  void SetTexts(const QString& strOn, const QString& strOff);
  void SetOnColors(QColor crText, QColor crBack);
  void SetOffColors(QColor crText, QColor crBack);
  void SetState(bool bOn);
  bool GetState() const { return m_bOn; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // A new indicator shows the On look until SetState(false) is called.
  bool m_bOn = true;
  QString m_strOn = QStringLiteral("On");
  QString m_strOff = QStringLiteral("OFF");
  QColor m_crOnText{255, 255, 255};
  QColor m_crOnBack{100, 105, 109};
  QColor m_crOffText{255, 0, 0};
  QColor m_crOffBack{200, 201, 205};
};
