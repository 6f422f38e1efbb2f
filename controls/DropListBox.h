#pragma once
// The list inside a drop-list button's pop-up: owner-drawn entries on the panel colour, the
// entry under the pointer highlighted as it moves.
#include <QColor>
#include <QFont>
#include <QListWidget>

class CDropWnd;

class CDropListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CDropListBox(CDropWnd* pOwner);

  // Only the first call takes effect: the item height is the font's height, and the entries are
  // drawn in the font, made smaller when needed so that its whole line fits an item.
  void SetFont(const QFont& font);
  int AddString(const QString& strText);
  int InsertString(int nIndex, const QString& strText);
  void ResetContent();
  void SetRememberedEntry(int nIndex) { m_nRemembered = nIndex; }
  int GetRememberedEntry() const { return m_nRemembered; }
  int ItemHeight() const { return m_nItemHeight; }

  // Paints one entry; the item delegate calls it.
  void DrawEntry(QPainter& p, const QRect& rcItem, int nIndex, bool bHighlighted) const;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CDropWnd* m_pOwner;
  int m_nRemembered = 0;
  int m_nItemHeight = 16;
  bool m_bFontSet = false;
  QFont m_font;
  QColor m_clrBack{27, 34, 50};
  QColor m_clrHighlight{13, 133, 138};
  QColor m_clrText{255, 255, 255};
  QColor m_clrHighlightText{255, 255, 255};
};
