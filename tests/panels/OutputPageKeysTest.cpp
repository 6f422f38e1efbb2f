// Every key of the output page is drawn: each picture id of the key table names a picture of the
// key's size in the language it is used in, each key of the layout table has a row, and the page
// in both languages shows no key without a picture or with a placeholder, and no fixed key with
// a stretched picture.
#include <gtest/gtest.h>

#include <QLabel>
#include <set>

#include "controls/BitButton.h"
#include "controls/ControlIds.h"
#include "controls/Skin.h"
#include "controls/XPButton.h"
#include "controls/core/SkinCatalog.h"
#include "model/Globals.h"
#include "panels/output/OutputDlg.h"
#include "panels/output/OutputLayout.h"
#include "panels/output/OutputPageKeys.h"
#include "tests/panels/PanelServices.h"
#include "tests/support/TestSupport.h"

using namespace lumora::test;
using lumora::panels::FindItem;
using lumora::panels::ItemKind;
using lumora::panels::OutputPageItems;
using lumora::panels::OutputPageKeyLooks;

namespace {

// A picture id is drawn for a language when a table names it as a bitmap of that language (or of
// both) and it paints without a placeholder, at the given size when one is given.
::testing::AssertionResult Drawn(int nId, bool bChinese, QSize size = {}) {
  SkinEntry e{};
  if (!CSkinCatalog::Instance().Find(nId, SkinKind::Bitmap, e) || e.kind != SkinKind::Bitmap)
    return ::testing::AssertionFailure() << "bitmap " << nId << " is in no skin table";
  const SkinLang want = bChinese ? SkinLang::Chinese : SkinLang::English;
  if (e.lang != SkinLang::Any && e.lang != want)
    return ::testing::AssertionFailure() << "bitmap " << nId << " is of the other language";
  bool bPlaceholder = false;
  const QPixmap pm = CSkin::Pixmap(nId, bChinese, &bPlaceholder);
  if (bPlaceholder) return ::testing::AssertionFailure() << "bitmap " << nId << " is a placeholder";
  if (size.isValid() && pm.size() != size)
    return ::testing::AssertionFailure()
           << "bitmap " << nId << " is " << pm.width() << " x " << pm.height() << ", the key "
           << size.width() << " x " << size.height();
  return ::testing::AssertionSuccess();
}

TEST(OutputPageKeys, EveryPictureOfTheKeyTableIsDrawnAtTheKeysSize) {
  for (const auto& k : OutputPageKeyLooks()) {
    const auto* item = FindItem(k.nId);
    ASSERT_NE(item, nullptr) << "key " << k.nId << " has no place";
    for (bool bCn : {false, true})
      for (int nId : bCn ? k.cn : k.en)
        if (nId) {
          EXPECT_TRUE(Drawn(nId, bCn, item->rc.size())) << "key " << k.nId;
        }
  }
}

TEST(OutputPageKeys, EveryKeyOfTheLayoutHasPictures) {
  std::set<int> withLooks;
  for (const auto& k : OutputPageKeyLooks()) withLooks.insert(k.nId);
  for (const auto& item : OutputPageItems()) {
    if (item.kind != ItemKind::kButton) continue;
    if (item.nId == 5688) {
      // The input-source plate shows one picture per input.
      for (bool bCn : {false, true})
        for (int n = 0; n <= 6; ++n)
          EXPECT_TRUE(Drawn(lumora::panels::InputSourcePicture(n, bCn), bCn, item.rc.size()));
      continue;
    }
    EXPECT_TRUE(withLooks.contains(item.nId)) << "key " << item.nId << " has no pictures";
  }
}

TEST(OutputPageKeys, NoSkinIdIsNamedTwiceForOneKind) {
  EXPECT_TRUE(CSkinCatalog::Instance().Clashes().empty());
  // The input strip's hidden AUX3 socket and the advanced dialog's curve key share numbers as a
  // PNG and a bitmap: each widget gets its own picture.
  SkinEntry png{}, bmp{};
  ASSERT_TRUE(CSkinCatalog::Instance().Find(704, SkinKind::Png, png));
  ASSERT_TRUE(CSkinCatalog::Instance().Find(704, SkinKind::Bitmap, bmp));
  EXPECT_EQ(png.kind, SkinKind::Png);
  EXPECT_EQ(bmp.kind, SkinKind::Bitmap);
  EXPECT_NE(CSkin::Image(704, false).size(), CSkin::Pixmap(704, false, nullptr).size());
}

class OutputPageKeysOnPage : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    g_bChineseUi = GetParam();
    m_page = std::make_unique<COutputDlg>(m_svc.Services());
    m_page->show();
  }
  void TearDown() override {
    m_page.reset();
    g_bChineseUi = false;
  }
  PanelServices m_svc;
  std::unique_ptr<COutputDlg> m_page;
};

// The plate names the input the view selected, also when no device read reloads the page (the
// program started without a processor, or the source type was chosen from the top bar).
TEST_P(OutputPageKeysOnPage, TheInputPlateFollowsTheSelectedInput) {
  const bool bCn = GetParam();
  QWidget* plate = m_page->Control(5688);
  ASSERT_NE(plate, nullptr);
  for (auto what : {lumora::ModelEvent::kInputType, lumora::ModelEvent::kSystemUpdated})
    for (int n : {1, 3, 0}) {
      SCOPED_TRACE(n);
      m_svc.view.SelectInput(n);
      m_svc.events.Dispatch({what, -1, n});
      // Inside the rounded corners, which show the page behind them.
      const QRect inner = plate->rect().adjusted(4, 4, -4, -4);
      const QImage want = CSkin::Pixmap(lumora::panels::InputSourcePicture(n, bCn), bCn, nullptr)
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32)
                              .copy(inner);
      EXPECT_EQ(plate->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(inner), want);
    }
}

TEST_P(OutputPageKeysOnPage, EveryShownKeyShowsItsPictureWhole) {
  const bool bCn = GetParam();
  int nKeys = 0;
  for (QWidget* w : m_page->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    const int nId = lumora::controls::ControlId(*w);
    int nPicture = -1;
    if (auto* b = qobject_cast<CBitButton*>(w)) nPicture = b->LookBitmap(b->CurrentLook());
    if (auto* x = qobject_cast<CXPButton*>(w)) nPicture = x->CurrentImage();
    if (nPicture < 0) continue;
    ++nKeys;
    SCOPED_TRACE(testing::Message() << "key " << nId);
    ASSERT_NE(nPicture, 0) << "no picture";
    // The page's fixed keys show their pictures whole; band and strip keys may squeeze theirs.
    const bool bFixed = w->parentWidget() == m_page.get() && FindItem(nId);
    EXPECT_TRUE(Drawn(nPicture, bCn, bFixed ? w->size() : QSize()));
  }
  EXPECT_GT(nKeys, 40);
}

TEST_P(OutputPageKeysOnPage, TheSubwooferControlsAreOneSetAndStartHidden) {
  for (int nId : {2835, 2836, 2837, 2838}) {
    int n = 0;
    for (QWidget* w : m_page->findChildren<QWidget*>()) n += lumora::controls::ControlId(*w) == nId;
    EXPECT_EQ(n, 1) << "control " << nId;
  }
  EXPECT_TRUE(m_page->Control(2836)->isVisible());
  for (int nId : {2835, 2837, 2838}) EXPECT_FALSE(m_page->Control(nId)->isVisible()) << nId;
  // Normal phase: only its label shows, as a picture.
  EXPECT_TRUE(m_page->Control(5084)->isVisible());
  EXPECT_FALSE(m_page->Control(5085)->isVisible());
  EXPECT_FALSE(qobject_cast<QLabel*>(m_page->Control(5084))->pixmap().isNull());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OutputPageKeysOnPage, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Chinese" : "English"; });

}  // namespace
