#pragma once
// Tab control with a background colour, three drawing modes and hot tracking; a derived class
// supplies how a tab, its border and the main border are drawn.
#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

class QPainter;

// What the paint hands to the drawing operations for one tab or for the main border.
struct TabDrawItem {
  QPainter* pDC = nullptr;
  QRect rcItem;
  int itemID = -1;  // -1 for the main border
  bool bSelected = false;
};

class CBaseTabCtrl : public QWidget {
  Q_OBJECT
 public:
  enum DrawMode { kSystem = 0, kOwnerItems = 1, kSelfPainted = 2 };

  explicit CBaseTabCtrl(int nDrawMode = kSystem, QWidget* parent = nullptr);

  // An invalid colour means the desktop's button face.
  void SetBkColor(const QColor& clr);
  QColor GetBkColor() const { return m_clrBk; }
  // Refuses modes outside 0..2 and keeps the current one.
  bool SetDrawMode(int nMode);
  int GetDrawMode() const { return m_nDrawMode; }

  int InsertItem(int nIndex, const QString& strText, int nImage = -1);
  int GetItemCount() const { return int(m_tabs.size()); }
  void SetCurSel(int nIndex);
  int GetCurSel() const { return m_nCurSel; }
  // A width or height of 0 or less sizes the tabs from their captions and the default height.
  void SetItemSize(const QSize& size);
  QRect GetItemRect(int nIndex) const;
  QString GetItemText(int nIndex) const;
  int GetItemImage(int nIndex) const;
  // Where the pages go.
  QRect GetDisplayRect() const;
  bool IsHot() const { return m_bHot; }

 protected:
  virtual void DrawItem(TabDrawItem& item);
  virtual void DrawMainBorder(TabDrawItem& item);
  virtual void DrawItemBorder(TabDrawItem& item);
  virtual QColor GetTabColor(bool bSelected) const;
  virtual QColor GetTabTextColor(bool bSelected) const;

  // The background colour with the button face standing in for "none".
  QColor EffectiveBkColor() const;

  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  struct Tab {
    QString text;
    int image = -1;
  };
  void EraseBackground(QPainter& p);
  void PaintSystemTabs(QPainter& p);
  int TabsBottom() const;

  QColor m_clrBk;
  int m_nDrawMode = kSystem;
  bool m_bHot = false;
  std::vector<Tab> m_tabs;
  int m_nCurSel = -1;
  QSize m_sizeItem{0, 0};
};

// Shortens the caption itself, with an end ellipsis, to fit the width; returns its extent.
QSize FitTextToWidth(QString& strCaption, const QFontMetrics& fm, int nWidth);
