// The widgets on the painted skin, in each state and both languages, for review; and the contact
// sheet of every catalog entry.
#include <gtest/gtest.h>

#include <QPainter>

#include "controls/BitButton.h"
#include "controls/BtnPng.h"
#include "controls/ButtonRadio.h"
#include "controls/FontStatic.h"
#include "controls/MuteStatic.h"
#include "controls/SLamp.h"
#include "controls/Show_Link.h"
#include "controls/Skin.h"
#include "controls/SkinFont.h"
#include "controls/SkinSheet.h"
#include "controls/TransparentStatic.h"
#include "controls/XPButton.h"
#include "controls/core/WinStyles.h"
#include "controls/xSkinButton.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {
// Round PNG keys, standing in for the pages' speaker and source keys.
const SkinEntry kRoundKeys[] = {
    {94001, SkinKind::Png, 44, 44, kShapeRound, SkinLook::Normal, SkinLang::English, "FL", "前左",
     "Test: round keys"},
    {94002, SkinKind::Png, 44, 44, kShapeRound, SkinLook::Hover, SkinLang::English, "FL", "前左",
     "Test: round keys"},
    {94003, SkinKind::Png, 44, 44, kShapeRound, SkinLook::Down, SkinLang::English, "FL", "前左",
     "Test: round keys"},
    {94004, SkinKind::Png, 44, 44, kShapeRound, SkinLook::Toggled, SkinLang::English, "FL", "前左",
     "Test: round keys"},
    {94011, SkinKind::Png, 44, 44, kShapeRound, SkinLook::Normal, SkinLang::Chinese, "FL", "前左",
     "Test: round keys"},
    {94014, SkinKind::Png, 44, 44, kShapeRound, SkinLook::Toggled, SkinLang::Chinese, "FL", "前左",
     "Test: round keys"},
};
// Built at namespace scope, so the table is handed over before any test runs. The round keys below
// load these ids.
const CSkinTableRegistrar kReg(kRoundKeys);

class Backdrop : public QWidget {
 protected:
  // The backdrop paints skin picture 284 at the origin, so every grab shows the widgets over the
  // skin.
  void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, CSkin::Pixmap(284)); }
};

QImage BuildGallery(bool bChinese) {
  // The language is set before any widget is made, so each widget paints in it from the start.
  SetChineseUi(bChinese);
  Backdrop w;
  w.resize(900, 330);
  // Each page key uses page, page + 1 and page + 2, so the two languages need separate base ids.
  const int page = bChinese ? 4310 : 4300;
  auto label = [&](int x, int y, const QString& text) {
    // Each label is parented to w, which deletes it when w goes out of scope at the end of the
    // function.
    auto* s = new CFontStatic(&w);
    s->setGeometry(x, y, 130, 16);
    s->SetTextStyle("", 12, QColor(110, 119, 140), 0x40);
    s->SetText(text);
  };
  // Page keys: normal, hover, down, toggled, disabled.
  const char* states[] = {"normal", "hover", "down", "toggled", "disabled"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new CBitButton(&w, 2561);
    b->move(20 + i * 140, 70);
    b->SetBitmaps(page, page + 1, page + 2, page + 2, page + 2, page + 2);
    b->SetDisabledBitmaps(718, 716);
    // A move inside the button gives the hover look. A move followed by a press gives the down
    // look.
    if (i == 1) SendMove(b, QPoint(5, 5));
    if (i == 2) SendMove(b, QPoint(5, 5)), SendPress(b, QPoint(5, 5));
    if (i == 3) b->SetToggled(true);
    if (i == 4) b->setEnabled(false), b->move(20 + i * 140, 70);
    label(20 + i * 140, 52, states[i]);
  }
  // Switch keys of the main window and the window keys.
  const int presets = bChinese ? 8701 : 8720, presetsHot = bChinese ? 8710 : 8730;
  auto* xp = new CXPButton(&w, 8801);
  xp->move(20, 130);
  xp->SetBitmaps(presets, presetsHot, presetsHot, presetsHot, presetsHot, presetsHot);
  auto* xpHot = new CXPButton(&w, 8801);
  xpHot->move(150, 130);
  xpHot->SetBitmaps(presets, presetsHot, presetsHot, presetsHot, presetsHot, presetsHot);
  // Only the second copy gets a move, so the two copies side by side show the normal and hot
  // looks.
  SendMove(xpHot, QPoint(5, 5));
  const int online = bChinese ? 8741 : 8743, offline = bChinese ? 8751 : 8753;
  auto* link = new CXPButton(&w, 1413);
  link->move(280, 130);
  link->SetBitmaps(online, online + (bChinese ? 9 : 9), online, 0, 0, 0);
  auto* linkOff = new CXPButton(&w, 1413);
  linkOff->move(430, 130);
  linkOff->SetBitmaps(offline, offline, offline, 0, 0, 0);
  auto* min = new CBitButton(&w, 2772);
  min->move(800, 8);
  min->SetBitmaps(4946, 4947, 4947, 0, 0, 0);
  auto* close = new CBitButton(&w, 2773);
  close->move(836, 8);
  close->SetBitmaps(4948, 4949, 4949, 0, 0, 0);
  // The close key is grabbed while hovered.
  SendMove(close, QPoint(5, 5));
  // The preset-name label and the link indicator.
  static QFont text = SkinFont("Arial", 16);
  auto* name = new CBitButton(&w, 2770);
  name->move(20, 190);
  name->SetDisabledBitmaps(718, 716);
  name->SetDisabledTextColor(Qt::white);
  name->SetDisabledTextFormat(DT_LEFT);
  name->SetDisabledTextOffsetX(75);
  name->SetDisabledTextOffsetY(2);
  name->SetDisabledFont(&text);
  name->setText(bChinese ? "自定义" : "Custom");
  // The toggled, disabled key paints with the disabled pictures and draws its text with the
  // disabled colour, alignment, offsets and font set above.
  name->SetToggled(true);
  name->setEnabled(false);
  auto* show = new CShow_Link(&w, 2776);
  show->setGeometry(340, 190, 240, 28);
  show->SetTextFont(&text);
  show->SetText(bChinese ? "未连接设备" : "Not connected devices");
  // Lamps, mute indicator and round PNG keys.
  auto* lamps = new CSLamp(&w);
  lamps->setGeometry(20, 250, 130, 12);
  lamps->CalcLayout();
  lamps->ClearLamps();
  lamps->SetLampMask(0x47);
  auto* mute = new CMuteStatic(&w);
  mute->setGeometry(180, 244, 56, 24);
  auto* muteOff = new CMuteStatic(&w);
  muteOff->setGeometry(246, 244, 56, 24);
  // The second mute indicator is switched off, so both of its states appear side by side.
  muteOff->SetState(false);
  for (int i = 0; i < 3; ++i) {
    auto* png = new CBtnPng(&w, 3100 + i);
    png->move(340 + i * 60, 234);
    png->LoadPngImages(94001, 94002, 94003);
    png->LoadCheckedPngImages(94004, 94004, 94004);
    png->LoadChinesePngImages(94011, 94011, 94011, 94014, 94014, 94014);
    // Of the three round keys, the middle one is toggled and the last one is disabled, which
    // covers three looks.
    png->SetToggled(i == 1);
    png->setEnabled(i != 2);
  }
  // The skin button, the radio and check buttons and a transparent text on the backdrop.
  auto* skin = new CxSkinButton(&w, 10);
  skin->setGeometry(620, 234, 80, 28);
  skin->SetSkin(775, 776, 776, 0, 0, 0, 1, false, 0);
  auto* radio = new CButtonRadio(&w, 2251);
  radio->setText(bChinese ? "从左复制到右" : "Copy from left to right");
  radio->SetTextColor(CSkin::Rgb(skincolor::kText));
  radio->setChecked(true);
  radio->setGeometry(20, 290, 220, 24);
  auto* check = new CButtonRadio(&w, 2252, true);
  check->setText(bChinese ? "从右复制到左" : "Copy from right to left");
  check->SetTextColor(CSkin::Rgb(skincolor::kText));
  check->setGeometry(250, 290, 220, 24);
  auto* line = new CTransparentStatic(&w, SS_CENTERIMAGE);
  line->setFont(SkinFont(bChinese ? "SimSun" : "Arial", 14));
  line->SetTextColor(CSkin::Rgb(skincolor::kGlow));
  line->SetText(bChinese ? "固件已是最新" : "Firmware is up to date");
  line->setGeometry(500, 290, 300, 24);
  // The window is shown before the grab, so the widgets are laid out and painted together with
  // their children.
  w.show();
  const QImage img = w.grab().toImage();
  // The language flag is reset to English so that later tests do not inherit Chinese.
  SetChineseUi(false);
  return img;
}
}  // namespace

TEST(Gallery, WidgetsOnTheSkinInBothLanguages) {
  // Different images for the two languages show that the language switch reaches the painted
  // pixels.
  const QImage en = BuildGallery(false), cn = BuildGallery(true);
  SaveArtefact(en, "gallery-en");
  SaveArtefact(cn, "gallery-cn");
  EXPECT_NE(en, cn);
}

// Beyond saving the contact sheet, the test requires at least 74 catalog entries, no entry painted
// as a placeholder and an empty clash list from the catalog.
TEST(SkinSheet, EveryCatalogEntryPaintsWithoutPlaceholder) {
  const SkinSheetResult sheet = RenderSkinSheet();
  SaveArtefact(sheet.image, "skin-sheet");
  EXPECT_GE(sheet.nEntries, 74);
  EXPECT_EQ(sheet.nPlaceholders, 0);
  EXPECT_TRUE(CSkinCatalog::Instance().Clashes().empty());
}
