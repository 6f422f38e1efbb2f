#pragma once
// The skinned push button of every page: one bitmap per state, the caption drawn on top. It never
// changes its own toggled state; the owner does after each click.
#include <QColor>
#include <QFont>

#include "controls/SkinButtonBase.h"
#include "controls/core/ButtonLooks.h"

class CBitButton : public CSkinButtonBase {
  Q_OBJECT
 public:
  explicit CBitButton(QWidget* parent = nullptr, int nCtrlId = 0);

  void PreSubclassWindow(unsigned dwStyle) override;

  void SetBitmaps(int nNormal, int nHover, int nDown, int nToggledNormal, int nToggledHover,
                  int nToggledDown);
  void SetDisabledBitmaps(int nDisabled, int nToggledDisabled);
  void SetHighlightBitmaps(int nHighlight, int nToggledHighlight);
  void SetHighlight(bool bOn);
  void SetTextColors(QColor crNormal, QColor crHover, QColor crDown, QColor crToggledNormal,
                     QColor crToggledHover, QColor crToggledDown);
  // Fonts are borrowed; nullptr keeps the widget's font.
  void SetFonts(const QFont* pNormal, const QFont* pHover, const QFont* pDown,
                const QFont* pToggledNormal, const QFont* pToggledHover, const QFont* pToggledDown);
  void SetDisabledTextColor(QColor cr) { m_crDisabledText = cr; }
  void SetDisabledFont(const QFont* pFont) { m_pDisabledFont = pFont; }
  void SetDisabledTextFormat(unsigned nFormat) { m_nDisabledFormat = nFormat; }
  void SetDisabledTextOffsetX(int x) { m_nDisabledOffsetX = x; }
  void SetDisabledTextOffsetY(int y) { m_nDisabledOffsetY = y; }
  void SetTextShift(bool bOn, int nPixels) { m_bTextShift = bOn, m_nTextShift = nPixels; }
  void SetToggled(bool bOn);
  bool IsToggled() const { return m_bToggled; }
  void SetPartnerButtons(CBitButton* p1, CBitButton* p2) { m_pPartner1 = p1, m_pPartner2 = p2; }
  void SetIndex(int n) { m_nIndex = n; }
  int GetIndex() const { return m_nIndex; }
  void InvalidateParentArea();
  void ShowWindow(int nCmdShow);

  // The caption is centred with 19 pixels kept free on the right (room for a drop arrow).
  bool m_bTextRightInset = false;

  // The look the next paint shows, and the picture id of a look (0 for none).
  BitLook CurrentLook() const;
  int LookBitmap(BitLook look) const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void RefreshLook() override;
  void MirrorHover(bool bHover);

  int m_anBitmap[10] = {};  // by BitLook
  QColor m_acrText[6];      // normal, hover, down, toggled normal, hover, down
  const QFont* m_apFont[6] = {};
  const QFont* m_pDisabledFont = nullptr;
  QColor m_crDisabledText{0, 0, 0};
  unsigned m_nDisabledFormat;
  int m_nDisabledOffsetX = 0;
  int m_nDisabledOffsetY = 0;
  bool m_bToggled = false;
  bool m_bHover = false;
  bool m_bHighlight = false;
  unsigned m_nTextAlign;
  bool m_bTextShift = false;
  int m_nTextShift = 4;
  int m_nIndex = -1;
  CBitButton* m_pPartner1 = nullptr;
  CBitButton* m_pPartner2 = nullptr;
};
