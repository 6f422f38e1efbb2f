#pragma once
// Skinned replacement of a drop-down combo box: a bitmap button whose caption is the chosen
// entry and which opens a pop-up list below (or above) itself. A choice in the list, and every
// wheel step, is posted to the owner as dropListSelect(notify id, index).
#include <QColor>
#include <QFont>
#include <QRect>

#include "controls/SkinButtonBase.h"
#include "controls/core/WinStyles.h"

class CDropWnd;

class CComBoxBtn : public CSkinButtonBase {
  Q_OBJECT
 public:
  struct TextLayout {
    int nLeftMargin = 7;
    int nRightMargin = 12;
    unsigned nFormat = DT_CENTER;
  };

  explicit CComBoxBtn(QWidget* parent = nullptr, int nCtrlId = 0);

  // Sizes the button to the normal bitmap.
  void SetBitmaps(int nNormal, int nHover);
  void SetDisabledBitmap(int nId) { m_nDisabledBitmap = nId; }
  void SetTextLayout(const TextLayout& layout) { m_layout = layout; }
  // Where the caption goes while enabled, and in which font.
  QRect CaptionRect() const {
    return rect().adjusted(m_layout.nLeftMargin, 0, -m_layout.nRightMargin, 0);
  }
  const QFont& CaptionFont() const { return *m_pNormalFont; }
  void SetNullWhenDisabled(bool bOn) { m_bNullWhenDisabled = bOn; }
  // The list is as wide as the button is now. Returns false when the pop-up cannot be made.
  bool CreateDropList(QWidget* pOwner, unsigned nNotifyId);

  void AddString(const QString& strText);
  void InsertString(int nIndex, const QString& strText);
  void ResetContent();
  // Selects the entry and shows it (or "NULL" while disabled); sends no notice. An index outside
  // the list changes nothing.
  void SetCurSel(int nIndex);
  // Chooses no entry, for a value the list has none for: no caption (or "NULL" while disabled),
  // and a list closed without a choice returns to none. Sends no notice.
  void ClearSel();
  int GetCurSel() const;
  int GetCount() const;
  QString GetEntryText(int nIndex) const;
  // Enabling always shows the selected entry again.
  void EnableWindow(bool bEnable);

  // Fonts are borrowed from here on; the button's own fonts are dropped.
  void SetFonts(const QFont* pNormal, const QFont* pHover);
  void SetTextColors(const QColor& clrNormal, const QColor& clrHover);
  void SetHighlightColor(const QColor& clr) { m_clrHighlight = clr; }
  void SetHighlight(bool bOn);

  bool IsDropped() const;
  // Where the pop-up was last placed, in screen coordinates.
  QRect PopupRect() const { return m_rcPopup; }
  CDropWnd* DropWnd() const { return m_pDropWnd; }
  QSize sizeHint() const override;

  // The pop-up's choice (sent, at once): shows it, remembers it and posts the notice.
  void OnDropListSelect(int nIndex);

 signals:
  // Posted: delivered after the current event, like the notices of the other widgets.
  void dropListSelect(unsigned nNotifyId, int nIndex);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void OpenList();
  void PostSelect(int nIndex);
  void ShowEntryCaption();
  void ShowSel(int nIndex);  // nIndex -1: none

  int m_nNormalBitmap = 0;
  int m_nHoverBitmap = 0;
  int m_nDisabledBitmap = 0;
  QColor m_clrNormal{255, 255, 255};
  QColor m_clrHover{255, 255, 255};
  QColor m_clrHighlight{255, 0, 0};
  QColor m_clrDisabled{204, 204, 204};
  QFont m_fontOwnNormal;
  QFont m_fontOwnHover;
  const QFont* m_pNormalFont;
  const QFont* m_pHoverFont;
  bool m_bHover = false;
  bool m_bHighlight = false;
  TextLayout m_layout;
  int m_nListWidth = 0;
  CDropWnd* m_pDropWnd = nullptr;  // owned through Qt's parenting
  unsigned m_nNotifyId = 0;
  QRect m_rcPopup;
  bool m_bNullWhenDisabled = false;
  int m_nWheel = 0;
};
