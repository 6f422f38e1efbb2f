#pragma once
// Hyperlink text: red under the pointer, hand cursor, and a click opens its own text.
#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

// Text format (DT_ bits) of a link from its static style: word-wrapped unless the style asks for
// an ellipsis, vertical centring or no wrapping.
unsigned HyLinkFormat(unsigned dwStyle);

class CHyLink : public QWidget {
  Q_OBJECT
 public:
  // Opens a link's text the way the desktop would; tests replace it so nothing is launched.
  using Opener = std::function<bool(const QString&)>;
  static void SetOpener(Opener opener);

  explicit CHyLink(const QString& strText = {}, QWidget* parent = nullptr);

  void SetText(const QString& strText);
  QString GetText() const { return m_strText; }
  // The static style of the template control the link stands on (SS_ bits).
  void SetStaticStyle(unsigned dwStyle);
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
  unsigned m_nFormat;
  QFont m_fontUnderline;
  QFont m_fontPlain;
  bool m_bHover = false;
  QColor m_clrNormal{0, 0, 0};
  QColor m_clrHover{255, 0, 0};
  QColor m_clrBk{229, 229, 229};
};
