/*
 * Checks the skin catalog and the pictures drawn from it. SkinEntry tables go into one shared
 * catalog, either at static start-up through a registrar or through Add inside a test, and their
 * entries stay for every later test in the run. CSkin looks an id up and paints it at the entry's
 * size. An unknown id, or a shape with no painter, yields a magenta placeholder. An override
 * directory can swap in a picture file named after the id. Look colours and the mapping of font
 * faces to families are checked as well.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "controls/Skin.h"
#include "controls/SkinFont.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {
const SkinEntry kTestSkins[] = {
    {90001, SkinKind::Bitmap, 40, 20, kShapeButton, SkinLook::Normal, SkinLang::Any, "Go", "走",
     "Test"},
};
// Registered at static initialisation, so id 90001 is in the catalog before any test runs and
// later tests can clash with it.
const CSkinTableRegistrar kReg(kTestSkins);
}  // namespace

TEST(SkinCatalog, FirstTableHoldsAClashingId) {
  const SkinEntry again[] = {{90001, SkinKind::Bitmap, 10, 10, kShapeRound, SkinLook::Hover,
                              SkinLang::Any, "", "", "Test"}};
  // Add returns the ids it refused: the clashing row is dropped and the first one kept, so 90001
  // still reads as 40 wide and Bitmap.
  EXPECT_EQ(CSkinCatalog::Instance().Add(again), std::vector<int>{90001});
  SkinEntry e{};
  ASSERT_TRUE(CSkinCatalog::Instance().Find(90001, e));
  EXPECT_EQ(e.nWidth, 40);
  EXPECT_EQ(e.kind, SkinKind::Bitmap);
}

TEST(SkinCatalog, BitmapsAndPngsNumberApart) {
  const SkinEntry png[] = {
      {90003, SkinKind::Png, 10, 10, kShapeRound, SkinLook::Hover, SkinLang::Any, "", "", "Test"}};
  const SkinEntry bitmap[] = {{90003, SkinKind::Bitmap, 40, 20, kShapeButton, SkinLook::Normal,
                               SkinLang::Any, "Go", "走", "Test"}};
  EXPECT_TRUE(CSkinCatalog::Instance().Add(png).empty());
  EXPECT_TRUE(CSkinCatalog::Instance().Add(bitmap).empty());
  // Each widget kind gets its own picture; an id of one kind only serves both.
  EXPECT_EQ(CSkin::Image(90003, false).size(), QSize(10, 10));
  EXPECT_EQ(CSkin::Pixmap(90003, false, nullptr).size(), QSize(40, 20));
  EXPECT_EQ(CSkin::Image(90001, false).size(), QSize(40, 20));
}

TEST(Skin, PaintsCatalogEntriesAtTheirSize) {
  bool placeholder = true;
  // Starts true so the test sees the call clear it; 30×24 is the catalog size of 4946.
  const QPixmap pm = CSkin::Pixmap(4946, false, &placeholder);
  EXPECT_FALSE(placeholder);
  EXPECT_EQ(pm.size(), QSize(30, 24));
}

TEST(Skin, UnknownIdOrShapeDrawsAVisiblePlaceholder) {
  // Shape 9999 has no painter, so this known id falls back to the placeholder just as the unknown
  // 123456 does.
  const SkinEntry noPainter[] = {
      {90002, SkinKind::Bitmap, 40, 20, 9999, SkinLook::Normal, SkinLang::Any, "", "", "Test"}};
  CSkinCatalog::Instance().Add(noPainter);
  for (int id : {123456, 90002}) {
    bool placeholder = false;
    const QImage img = CSkin::Pixmap(id, false, &placeholder).toImage();
    EXPECT_TRUE(placeholder) << id;
    EXPECT_FALSE(img.isNull()) << id;
    // Magenta is nowhere in the theme: the placeholder cannot pass for a real picture.
    EXPECT_EQ(img.pixelColor(img.width() / 2 + 3, 3), QColor(255, 0, 255)) << id;
  }
}

namespace {
QStringList g_warnings;
// Only warnings are kept; a free function is needed because QtMessageHandler is a plain function
// pointer and cannot capture.
void Collect(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (type == QtWarningMsg) g_warnings << msg;
}
}  // namespace

TEST(Skin, MissingIdIsWarnedAboutOnce) {
  g_warnings.clear();
  const QtMessageHandler old = qInstallMessageHandler(Collect);
  CSkin::Pixmap(555555, false, nullptr);
  // The next request comes after the cache is cleared and in the other language, yet must not warn
  // again: the once-only memory is kept apart from both the cache and the language. 555556 brings
  // the second warning.
  CSkin::ClearCache();
  CSkin::Pixmap(555555, true, nullptr);
  CSkin::Pixmap(555556, false, nullptr);
  qInstallMessageHandler(old);
  ASSERT_EQ(g_warnings.size(), 2);
  EXPECT_TRUE(g_warnings[0].contains("555555"));
  EXPECT_TRUE(g_warnings[1].contains("555556"));
}

TEST(Skin, OverrideFileReplacesThePaintedPicture) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage art(17, 9, QImage::Format_RGB32);
  art.fill(QColor(1, 2, 3));
  ASSERT_TRUE(art.save(QDir(dir.path()).filePath("4946.png")));
  QFile bad(QDir(dir.path()).filePath("4948.png"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();

  CSkin::SetOverrideDir(dir.path());
  bool placeholder = true;
  const QImage got = CSkin::Pixmap(4946, false, &placeholder).toImage();
  EXPECT_FALSE(placeholder);
  // The file is used at its own 17×9 size, not scaled to the catalog's 30×24.
  EXPECT_EQ(got.size(), QSize(17, 9));
  EXPECT_EQ(got.pixelColor(5, 5), QColor(1, 2, 3));
  // A file that does not decode is no picture: the placeholder shows, at the catalog's size.
  EXPECT_EQ(CSkin::Pixmap(4948, false, &placeholder).size(), QSize(30, 24));
  EXPECT_TRUE(placeholder);
  CSkin::SetOverrideDir({});
  // With the directory cleared, 4946 is painted again at its catalog size, so no override picture
  // stays in use.
  EXPECT_EQ(CSkin::Pixmap(4946, false, nullptr).size(), QSize(30, 24));
}

TEST(Skin, EveryLookHasItsOwnColours) {
  const SkinLook looks[] = {SkinLook::Normal,   SkinLook::Hover,           SkinLook::Down,
                            SkinLook::Toggled,  SkinLook::ToggledHover,    SkinLook::ToggledDown,
                            SkinLook::Disabled, SkinLook::ToggledDisabled, SkinLook::Highlight};
  for (SkinLook a : looks)
    for (SkinLook b : looks)
      if (a != b) {
        const SkinLookColors ca = CSkin::LookColors(a), cb = CSkin::LookColors(b);
        // Across every ordered pair of the nine looks, two looks may share one or two of top, rim
        // and text, but never all three.
        EXPECT_FALSE(ca.top == cb.top && ca.rim == cb.rim && ca.text == cb.text)
            << int(a) << " " << int(b);
      }
}

TEST(SkinFont, FacesMapOntoInstalledFonts) {
  struct Case {
    const char* face;
    const char* family;
  } cases[] = {{"Arial", "Liberation Sans"},
               {"Verdana", "DejaVu Sans"},
               {"SimSun", "WenQuanYi Micro Hei"},
               {"宋体", "WenQuanYi Micro Hei"}};
  for (const Case& c : cases) {
    const QFont f = SkinFont(QString::fromUtf8(c.face), 14, 700);
    // QFontInfo reports the family actually matched, so each case needs that family installed;
    // weight 700 comes back as QFont::Bold.
    EXPECT_EQ(QFontInfo(f).family(), c.family) << c.face;
    EXPECT_EQ(f.pixelSize(), 14);
    EXPECT_EQ(f.weight(), QFont::Bold);
  }
}

// A caption too wide for its key is drawn smaller, inside the key: the key's outer columns are
// those of the bare key, in either language.
TEST(Skin, ACaptionTooWideForItsKeyShrinksInsideIt) {
  // At the key's own caption size (13 px, 15 px for Chinese) either text is wider than 40 px.
  const SkinEntry wide[] = {{90004, SkinKind::Bitmap, 40, 28, kShapeButton, SkinLook::Toggled,
                             SkinLang::Any, "Longer", "长文字", "Test"}};
  CSkinCatalog::Instance().Add(wide);
  QImage bare(40, 28, QImage::Format_ARGB32_Premultiplied);
  bare.fill(Qt::transparent);
  {
    QPainter p(&bare);
    p.setRenderHint(QPainter::Antialiasing);
    // The bare key is painted with the same look, size and antialiasing as the catalog entry,
    // which gives the reference for its edges.
    skinpaint::Key(p, QRectF(0, 0, 40, 28), SkinLook::Toggled);
  }
  for (bool bChinese : {false, true}) {
    const QImage img =
        CSkin::Pixmap(90004, bChinese, nullptr).toImage().convertToFormat(bare.format());
    ASSERT_EQ(img.size(), bare.size());
    // Only the four outer columns on each side are compared; the middle holds the caption and may
    // differ.
    for (int x : {0, 1, 2, 3, 36, 37, 38, 39})
      for (int y = 0; y < 28; ++y)
        EXPECT_EQ(img.pixel(x, y), bare.pixel(x, y)) << bChinese << " at " << x << "," << y;
  }
}
