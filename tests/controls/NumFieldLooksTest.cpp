// Screenshots of the numeric field, its spins and the fader in their looks, from the skin's own
// pictures, for review.
#include <gtest/gtest.h>

#include <QLabel>

#include "controls/BitmapSlider.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/Skin.h"
#include "controls/SkinFont.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/WidgetTestWindow.h"

// Builds one window holding four captioned output-level fields, three of them with a fader, plus
// spin-button zone fields and a ratio field. It saves screenshots in English and in Chinese and
// checks a few shown texts and one fill pixel.
TEST(NumFieldLooks, NormalHighlightedDisabledAndReadOnly) {
  SetChineseUi(false);
  ActiveWindow win;
  win.w.resize(420, 260);
  const char* captions[] = {"normal", "highlighted", "disabled", "read-only"};
  std::vector<std::unique_ptr<QWidget>> keep;
  CNumEdit* edits[4];
  CBitmapSlider* sliders[3];
  // Columns sit 100 pixels apart; each of the first three fields is linked to its fader in both
  // directions, so the two share the focus look.
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(captions[i], &win.w);
    label->setStyleSheet("color: rgb(227,228,238)");
    label->setGeometry(10 + i * 100, 6, 90, 16);
    auto* edit = new CNumEdit(&win.w, 3030 + i);
    edit->setGeometry(10 + i * 100, 26, 66, 18);
    edit->setFont(SkinFont("Arial", 14));
    edit->setAlignment(Qt::AlignCenter);
    edits[i] = edit;
    if (i < 3) {
      auto* slider = new CBitmapSlider(&win.w, 3040 + i);
      slider->move(10 + i * 100, 54);
      slider->LoadTrackBitmaps(539, 539);
      slider->LoadThumbBitmaps(538, 282, true);
      slider->SetThumbMaskBitmap(4410);
      slider->SetRange(0, 600);
      slider->SetMargins(18, 4, 1, 6);
      slider->SetBuddyEdit(edit);
      edit->SetBuddySlider(slider);
      sliders[i] = slider;
    }
  }
  // All four fields use range 0..600, scale 0.1 and offset 60, so 300 shows -30.0dB (30 - 60) and
  // 0 shows OFF, as checked after the grab.
  for (CNumEdit* e : edits) {
    e->SetRange(0, 600);
    e->SetScale(0.1);
    e->SetOffset(60);
    e->SetValueKind(NumKind::kLevel, {});
  }
  edits[0]->SetValue(480);
  sliders[0]->SetValue(480);
  edits[1]->SetValue(300);
  sliders[1]->SetValue(300);
  // The highlight and the focus look are set directly rather than by giving focus, so both appear
  // in the same grab.
  edits[1]->SetHighlight(true);
  sliders[1]->SetFocusLook(true);
  edits[2]->SetValue(0);
  sliders[2]->SetValue(0);
  edits[2]->EnableWindow(false);
  sliders[2]->Enable(false);
  // A linked delay field: read-only, shown by its spin button.
  CNumEdit* delay = edits[3];
  // The read-only delay field takes its value from this spin, and its spin button shows the
  // field's text, which is checked as 2.083MS after SetPos(100).
  CNumSpin spin(&win.w, 6020);
  spin.setGeometry(380, 60, 16, 24);
  delay->CreateSpinButton(5980);
  delay->SpinButton().SetBitmaps(800, 801, 802, 803);
  delay->AttachSpin(6020, &spin);
  delay->SetValueKind(NumKind::kDelayMs, "u");
  spin.SetBuddy(delay);
  spin.SetRange32(0, 354);
  spin.SetStepMode(2);
  spin.SetPos(100);
  delay->SetReadOnly(true);
  // Its neighbours show the zone looks, and a visible up-down beside an editable field.
  for (int nZone = 1; nZone <= 3; ++nZone) {
    auto* f = new CNumEdit(&win.w);
    f->setGeometry(310, 54 + nZone * 26, 66, 18);
    f->CreateSpinButton(5981);
    f->SpinButton().SetBitmaps(800, 801, 802, 803);
    f->SetRange(0, 354);
    f->SetValueKind(NumKind::kDelayCm, "u");
    f->SetValue(100 * nZone);
    f->SetReadOnly(true);
    f->SpinButton().SetActive(true);
    const QRect zone = f->SpinButton().ZoneRect(nZone);
    SendMove(&f->SpinButton(), zone.center());
  }
  // The ratio spin's position 11 shows 2.0:1 in the field, the same as the ratio row in the value
  // tables.
  auto* ratio = new CNumEdit(&win.w);
  ratio->setGeometry(310, 170, 66, 18);
  ratio->setFont(SkinFont("Arial", 14));
  CNumSpin ratioSpin(&win.w);
  ratioSpin.setGeometry(378, 168, 16, 22);
  ratio->SetValueKind(NumKind::kRatio, {});
  ratioSpin.SetBuddy(ratio);
  ratioSpin.SetRange32(1, 191);
  ratioSpin.SetPos(11);
  ratioSpin.show();
  // Every direct child is shown explicitly, and events are processed before the grab so pending
  // layout and paints are in the image.
  for (QWidget* child : win.w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
  QApplication::processEvents();
  const QImage shot = win.w.grab().toImage();
  SaveArtefact(shot, "numfield-looks");
  EXPECT_EQ(edits[1]->text(), "-30.0dB");
  EXPECT_EQ(edits[2]->text(), "OFF");
  EXPECT_EQ(delay->SpinButton().text(), "2.083MS");
  // The highlighted field fills with its highlight colour; the others show the page through.
  const QPoint inside(edits[1]->x() + 2, edits[1]->y() + 2);
  EXPECT_EQ(shot.pixelColor(inside), CNumEdit::kHighlight);

  // The same fields after a switch to the Chinese interface.
  SetChineseUi(true);
  // Switching the language needs an explicit ApplyLanguage on each field; the disabled field then
  // shows the Chinese OFF text, and the delay field's spin button follows with the Chinese unit.
  for (CNumEdit* e : edits) e->ApplyLanguage();
  QApplication::processEvents();
  SaveArtefact(win.w.grab().toImage(), "numfield-looks-cn");
  EXPECT_EQ(edits[2]->text(), QString::fromUtf8("关闭"));
  EXPECT_EQ(delay->SpinButton().text(), QString::fromUtf8("2.083毫秒"));
  // Restored so that later tests run with the English texts.
  SetChineseUi(false);
}
