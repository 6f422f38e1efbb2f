/*
 * Builds and wires one EQ band column. MakeBandColumn creates the three numeric fields, the gain
 * fader, the band number and the bypass key as unplaced children of the page, with each id offset
 * by the band index. ConnectBandColumn routes their signals to the page's handlers, tagged with
 * that index. Place then puts each control at its table rectangle.
 */
#include "panels/BandColumn.h"

#include <QWidget>

#include "controls/BitmapSlider.h"
#include "controls/ControlIds.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"

namespace lumora::panels {

CNumEdit* BandColumn::Edit(int nField) const {
  // Any index other than 0 or 1 falls through to gain, so 2 and 7 both return the gain edit.
  return nField == 0 ? freq.edit : nField == 1 ? q.edit : gain.edit;
}

BandColumn MakeBandColumn(QWidget* pParent, const BandColumnIds& ids, const BandColumnLook& look,
                          int nBand) {
  BandColumn b;
  // Ids follow the template plus the band: band 2's frequency edit is ids.nFreqEdit + 2 and its
  // spin ids.nFreqSpin + 2.
  b.freq = MakeNumField(pParent, ids.nFreqEdit + nBand, ids.nFreqSpin + nBand, NumKind::kBandFreq,
                        1.0, 0.0, QString(), 20, 20000);
  b.q = MakeNumField(pParent, ids.nQEdit + nBand, ids.nQSpin + nBand, NumKind::kQ, 1.0, 0.0,
                     QString(), 0, 295);
  b.gain = MakeNumField(pParent, ids.nGainEdit + nBand, ids.nGainSpin + nBand, NumKind::kGain, 0.1,
                        20.0, QString(), 80, 320);
  // Pointers to the three fields let one loop give each edit the page's font.
  for (const NumField* f : {&b.freq, &b.q, &b.gain}) f->edit->setFont(look.font);
  b.fader = new CBitmapSlider(pParent, ids.nFader + nBand);
  b.fader->LoadTrackBitmaps(610, 610);
  b.fader->LoadThumbBitmaps(611, 611, true);
  b.fader->SetRange(0, 240);
  b.fader->SetMargins(look.nFaderMarginLeft, 6, 1, 8);
  b.fader->SetScaleMode(10);
  b.fader->EnableMouseMoveNotify(true);
  // The buddy link is set on both sides: the fader names the gain edit and the edit names the
  // fader.
  b.fader->SetBuddyEdit(b.gain.edit);
  b.gain.edit->SetBuddySlider(b.fader);
  b.label = new CFontStatic(pParent);
  controls::SetControlId(*b.label, ids.nLabel + nBand);
  b.label->SetTextStyle(QString(), 16, look.label, 0x20);
  // The number shown is one-based, so band 0 reads "1".
  b.label->SetText(QString::number(nBand + 1));
  b.bypass = new CXPButton(pParent, ids.nBypass + nBand);
  b.bypass->SetBitmaps(8832, 8833, 8833, 8830, 8831, 8831);
  return b;
}

void ConnectBandColumn(const BandColumn& column, int nBand, QObject* pContext,
                       const BandColumnHandlers& on) {
  // Each lambda copies its handler and the band index, so the handlers struct need not outlive
  // this call. A field's edit and spin share one lambda, so both reach the same handler with the
  // same band.
  const auto freq = [f = on.freq, nBand] { f(nBand); };
  const auto q = [f = on.q, nBand] { f(nBand); };
  const auto gain = [f = on.gain, nBand] { f(nBand); };
  // With pContext as the context object, Qt drops these connections when pContext is destroyed.
  QObject::connect(column.freq.edit, &CNumEdit::command, pContext, freq);
  QObject::connect(column.freq.spin, &CNumSpin::command, pContext, freq);
  QObject::connect(column.q.edit, &CNumEdit::command, pContext, q);
  QObject::connect(column.q.spin, &CNumSpin::command, pContext, q);
  QObject::connect(column.gain.edit, &CNumEdit::command, pContext, gain);
  QObject::connect(column.gain.spin, &CNumSpin::command, pContext, gain);
  // The fader calls its handler twice over a drag: with false on every move and with true once it
  // is released.
  QObject::connect(column.fader, &CBitmapSlider::sliderMoving, pContext,
                   [f = on.fader, nBand] { f(nBand, false); });
  QObject::connect(column.fader, &CBitmapSlider::sliderMoved, pContext,
                   [f = on.fader, nBand] { f(nBand, true); });
  QObject::connect(column.bypass, &CXPButton::command, pContext,
                   [f = on.bypass, nBand] { f(nBand); });
}

void Place(QWidget* w, const QRect& rc) {
  // setFixedSize pins both the minimum and the maximum size, so the control keeps the table's size
  // after it is moved.
  w->setFixedSize(rc.size());
  w->move(rc.topLeft());
}

}  // namespace lumora::panels
