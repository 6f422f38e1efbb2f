#pragma once
// The tab control that frames the main window's pages: colours and borders chosen by one
// style word shared by every such control.
#include <QFont>

#include "controls/BaseTabCtrl.h"

// Bits of the shared style word.
enum EnTabLook : unsigned {
  ETC_FLAT = 0x01,       // borders drawn; unselected tabs take the background colour
  ETC_COLOR = 0x02,      // blue unselected tabs, black selected tab
  ETC_SELECTION = 0x04,  // the selected tab gets a colour of its own
  ETC_GRADIENT = 0x08,   // vertical gradient fill
  ETC_BACKTABS = 0x10,   // unselected tabs also get fills and full borders
};

// Written only by CEnTabCtrl::EnableCustomLook, on the GUI thread, at start-up.
extern unsigned g_dwEnTabLook;

class CEnTabCtrl : public CBaseTabCtrl {
  Q_OBJECT
 public:
  explicit CEnTabCtrl(QWidget* parent = nullptr);

  // Class-wide: every control takes the style at its next paint.
  static void EnableCustomLook(bool bEnable, unsigned dwStyle);

  QColor GetTabColor(bool bSelected) const override;
  QColor GetTabTextColor(bool bSelected) const override;

 protected:
  void DrawItem(TabDrawItem& item) override;
  void DrawMainBorder(TabDrawItem& item) override;
  void DrawItemBorder(TabDrawItem& item) override;

 private:
  int m_nLastItem = 3;
  QFont m_fontCaption;
};
