// lumora-shots end to end: the windows in both languages with their text sheets, a preset file
// loaded first, and a refused file ending the tool with the program's message.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <utility>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/SpeakerRoles.h"
#include "view/core/JsonPresetFile.h"

namespace {

struct ToolRun {
  int nExit = -1;
  QString strErr;
};

ToolRun Shots(const QStringList& args) {
  QProcess p;
  p.start(LUMORA_SHOTS_EXE, args);
  // A hang guard only: the tool ends by itself.
  if (!p.waitForFinished(300000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardError())};
}

QString Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The sheet's line of the control with this id.
QString LineOf(const QString& sheet, int nId) {
  for (const QString& line : sheet.split('\n'))
    if (line.section('\t', 0, 0) == QString::number(nId)) return line;
  return {};
}

// The sheet's lines of every control with this id, in the order the window holds them.
QStringList LinesOf(const QString& sheet, int nId) {
  QStringList lines;
  for (const QString& line : sheet.split('\n'))
    if (line.section('\t', 0, 0) == QString::number(nId)) lines << line;
  return lines;
}

TEST(ShotsTool, WritesEveryWindowInBothLanguagesWithThePresetLoaded) {
  QTemporaryDir dir;
  InitData();
  LoadDefaultOutputBlocks();  // every output band as the program's defaults have it
  // Outputs 7 and 8 as front and rear subwoofer, the roles no menu offers.
  std::array<int, 8> roles{};
  for (int n = 0; n < 8; ++n) roles[static_cast<std::size_t>(n)] = DefaultOutputRole(n);
  roles[6] = kRoleFrontSub;
  roles[7] = kRoleRearSub;
  for (std::size_t n = 0; n < roles.size(); ++n) {
    g_CurPreset.out[n].data()[OutBlock::kSpkType] = static_cast<std::uint8_t>(roles[n]);
    g_DevSys.system_spk_type[n] = static_cast<std::uint8_t>(roles[n]);
  }
  CJsonPresetFile json;
  const QString preset = dir.filePath("ShotFixture.qwhs");
  ASSERT_TRUE(json.SavePreset(g_DevSys, g_CurPreset, preset.toStdString()));
  const QString out = dir.filePath("shots");
  const ToolRun r = Shots({out, "--preset", preset});
  ASSERT_EQ(r.nExit, 0) << r.strErr.toStdString();
  for (const char* name : {"main", "main-online", "main-locked", "main-ten-band", "remap"})
    for (const char* lang : {"en", "zh"}) {
      const QString base = out + "/" + name + "-" + lang;
      const QImage img(base + ".png");
      EXPECT_FALSE(img.isNull()) << base.toStdString();
      EXPECT_FALSE(Read(base + ".txt").isEmpty()) << base.toStdString();
    }
  EXPECT_EQ(QImage(out + "/main-en.png").size(), QSize(1284, 724));
  const QString sheet = Read(out + "/main-en.txt");
  // The preset-name label shows the loaded preset's name.
  const QString name = LineOf(sheet, 2770);
  ASSERT_FALSE(name.isEmpty()) << sheet.toStdString();
  EXPECT_TRUE(name.contains("ShotFixture")) << name.toStdString();
  EXPECT_TRUE(name.startsWith("2770\tCBitButton\t")) << name.toStdString();
  // The volume slider shows its position; every line has the four fields.
  EXPECT_TRUE(LineOf(sheet, 2773).section(QChar(9), 3).startsWith("checked=0"));
  for (const QString& line : sheet.split('\n', Qt::SkipEmptyParts))
    EXPECT_EQ(line.count('\t'), 3) << line.toStdString();
  // Two-state keys report their own check flag: band 1 at 0.0 dB is bypassed, the GEQ key
  // follows the mode.
  const struct {
    const char* sheet;
    int nId;
    const char* state;
  } keys[] = {{"output-page-1-en", 5320, "checked=1"},
              {"output-page-1-en", 5686, "checked=0"},
              {"output-page-1-geq-en", 5686, "checked=1"}};
  for (const auto& k : keys) {
    const QString line = LineOf(Read(out + "/" + k.sheet + ".txt"), k.nId);
    EXPECT_TRUE(line.startsWith(QString("%1\tCXPButton\t").arg(k.nId))) << line.toStdString();
    EXPECT_EQ(line.section('\t', 3).section(' ', 0, 0), k.state) << k.sheet << " " << k.nId;
  }
  // Each output strip's role key names the role the file gives it, as the program shows it.
  constexpr int kRoleKey = 2636;
  for (const bool bChinese : {false, true}) {
    const QStringList keysShown =
        LinesOf(Read(out + (bChinese ? "/main-zh.txt" : "/main-en.txt")), kRoleKey);
    ASSERT_EQ(keysShown.size(), 8) << bChinese;
    for (int n = 0; n < 8; ++n)
      EXPECT_EQ(keysShown[n].section('\t', 3).section(' ', 1, -1),
                QString::fromUtf8(RoleText(roles[static_cast<std::size_t>(n)], bChinese)))
          << "output " << n + 1 << (bChinese ? " zh" : " en");
  }
}

// The rectangle of a control as its sheet line gives it.
QRect RectOf(const QString& sheet, int nId) {
  const QStringList xywh = LineOf(sheet, nId).section('\t', 2, 2).split(',');
  if (xywh.size() != 4) return {};
  return {xywh[0].toInt(), xywh[1].toInt(), xywh[2].toInt(), xywh[3].toInt()};
}

// Whether two shots differ inside r, and whether they differ outside it.
std::pair<bool, bool> Differs(const QImage& a, const QImage& b, const QRect& r) {
  bool bInside = false, bOutside = false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) (r.contains(x, y) ? bInside : bOutside) = true;
  return {bInside, bOutside};
}

// The online look is the connect key's (the shell shows no other part of a link yet); the
// locked and 10-band variants are rendered too. Each variant gives its state back: the main
// window rendered after the English variants is offline again.
TEST(ShotsTool, TheOnlineVariantChangesOnlyTheConnectKeyAndIsGivenBack) {
  QTemporaryDir dir;
  const QString out = dir.filePath("shots");
  const ToolRun r = Shots({out});
  ASSERT_EQ(r.nExit, 0) << r.strErr.toStdString();
  constexpr int kConnect = 1413;
  for (const char* lang : {"en", "zh"}) {
    const QString main = out + "/main-" + lang;
    const QRect key = RectOf(Read(main + ".txt"), kConnect);
    ASSERT_FALSE(key.isEmpty()) << lang;
    const auto [bKey, bElsewhere] =
        Differs(QImage(main + ".png"), QImage(out + "/main-online-" + lang + ".png"), key);
    EXPECT_TRUE(bKey) << lang;
    EXPECT_FALSE(bElsewhere) << lang;
    for (const char* variant : {"main-locked-", "main-ten-band-"})
      EXPECT_FALSE(QImage(out + "/" + variant + lang + ".png").isNull()) << variant << lang;
  }
}

TEST(ShotsTool, ARefusedPresetEndsWithStatusOneAndTheProgramsMessage) {
  QTemporaryDir dir;
  struct Case {
    const char* file;
    QByteArray content;
  };
  for (const Case& c : {Case{"broken.qwhs", "{ not json"}, Case{"notes.txt", "hello"}}) {
    const QString preset = dir.filePath(c.file);
    QFile f(preset);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    f.close();
    const QString out = dir.filePath(QString("out-") + c.file);
    const ToolRun r = Shots({out, "--preset", preset});
    EXPECT_EQ(r.nExit, 1) << c.file;
    EXPECT_FALSE(r.strErr.trimmed().isEmpty()) << c.file;
    EXPECT_FALSE(QFile::exists(out + "/main-en.png")) << c.file;
  }
}

TEST(ShotsTool, WithoutAnOutputFolderItSaysHowToCallIt) {
  const ToolRun r = Shots({});
  EXPECT_EQ(r.nExit, 2);
  EXPECT_TRUE(r.strErr.contains("usage")) << r.strErr.toStdString();
}

}  // namespace
