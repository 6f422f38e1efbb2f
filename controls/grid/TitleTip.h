#pragma once
// CTitleTip: a small pop-up that shows a cell's whole text over a cell too narrow for it. The grid
// creates it and hides it when scrolling.
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class CTitleTip : public QWidget {
  Q_OBJECT

 public:
  CTitleTip();
  ~CTitleTip() override;

  virtual bool Create(QWidget* pParentWnd);
  // rectTitle and lpHoverRect are in the parent's client coordinates.
  void Show(QRect rectTitle, const QString& strTitle, int xoffset = 0,
            const QRect* lpHoverRect = nullptr, const QFont* pFont = nullptr);
  void Hide();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QPointer<QWidget> m_pParentWnd;
  QRect m_rectTitle;
  QRect m_rectHover;  // in screen coordinates
  QString m_strTitle;
  QFont m_font;
};
