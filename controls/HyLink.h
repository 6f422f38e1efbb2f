#pragma once
// Hyperlink text: red under the pointer, hand cursor, and a click opens its own text.
#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

class CHyLink : public QWidget {
  Q_OBJECT
 public:
  // Opens a link's text the way the desktop would; tests replace it so nothing is launched.
  using Opener = std::function<bool(const QString&)>;
  static void SetOpener(Opener opener);

  // Alignment flags of the static the link stands on (left, word-wrapped by default).
  explicit CHyLink(const QString& strText = {}, QWidget* parent = nullptr);

  void SetText(const QString& strText);
  QString GetText() const { return m_strText; }
  void SetTextFlags(int nQtFlags);
  bool IsHover() const { return m_bHover; }

 signals:
  // Reported after the text was handed to the opener.
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString m_strText;
  int m_nFlags;
  QFont m_fontUnderline;
  QFont m_fontPlain;
  bool m_bHover = false;
  QColor m_clrNormal{0, 0, 0};
  QColor m_clrHover{255, 0, 0};
  QColor m_clrBk{229, 229, 229};
};
