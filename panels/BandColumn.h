#pragma once
// One band column of an EQ page as both EQ pages make it: the band's number, its frequency, Q
// and gain fields with their spins, the gain fader and the bypass key, and the signals that reach
// the page's band handlers. Each page gives its own ids, fader margin, number colour and field
// font, and places the controls from its own layout table.
#include <QColor>
#include <QFont>
#include <functional>

#include "panels/NumField.h"

class CBitmapSlider;
class CFontStatic;
class CNumEdit;
class CXPButton;
class QObject;
class QRect;
class QWidget;

namespace lumora::panels {

// The template ids of band 0's controls; band n adds n to each.
struct BandColumnIds {
  int nLabel;
  int nFreqEdit, nFreqSpin;
  int nQEdit, nQSpin;
  int nGainEdit, nGainSpin;
  int nFader;
  int nBypass;
};

// What the pages' columns differ in, apart from ids and places.
struct BandColumnLook {
  int nFaderMarginLeft;  // where the fader's thumb travel starts in its track picture
  QColor label;          // the band number's colour when not lit
  QFont font;            // the three fields' font
};

struct BandColumn {
  CFontStatic* label = nullptr;
  NumField freq, q, gain;
  CBitmapSlider* fader = nullptr;
  CXPButton* bypass = nullptr;
  // A field's edit: 0 frequency, 1 Q, anything else gain.
  CNumEdit* Edit(int nField) const;
};

// Band nBand's controls, children of pParent, unplaced: the fields with their value kinds and
// ranges, the fader (0..240, buddy of the gain edit) and the bypass key with their pictures.
BandColumn MakeBandColumn(QWidget* pParent, const BandColumnIds& ids, const BandColumnLook& look,
                          int nBand);

// What a column's controls reach, each called with the band index: a frequency, Q or gain edit
// or spin, the fader (true when its drag ended) and the bypass key.
struct BandColumnHandlers {
  std::function<void(int)> freq, q, gain;
  std::function<void(int, bool)> fader;
  std::function<void(int)> bypass;
};
void ConnectBandColumn(const BandColumn& column, int nBand, QObject* pContext,
                       const BandColumnHandlers& on);

// Puts a control at its table rectangle and keeps that size there: a skinned button would take
// its picture's size.
void Place(QWidget* w, const QRect& rc);

}  // namespace lumora::panels
