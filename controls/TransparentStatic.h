#pragma once
// A static text with a transparent background and a chosen colour, laid out by its static style.
#include <QColor>
#include <QWidget>

class CTransparentStatic : public QWidget {
  Q_OBJECT
 public:
  explicit CTransparentStatic(QWidget* parent = nullptr, unsigned dwStyle = 0);

  void PreSubclassWindow(unsigned dwStyle) { m_dwStyle = dwStyle; }
  // Sets the window text only when it differs from the text last given here.
  virtual void SetText(const QString& strText);
  void SetTextColor(QColor cr);
  void SetWindowText(const QString& strText) { OnSetText(strText); }
  QString GetWindowText() const { return m_strWindowText; }

  QColor m_crTextColor{0, 0, 0};
  QString m_strShown;

 protected:
  // Every change of the window text passes here.
  virtual void OnSetText(const QString& strText);
  void paintEvent(QPaintEvent*) override;

 private:
  unsigned m_dwStyle;
  QString m_strWindowText;
};
