// Crossover slopes past the output page's list (30 to 48 dB/Oct, and 8, the model's OFF) on the
// simulated processor: a file of every kind holding them loads without a word and reaches the
// processor as it holds them; a processor read holding them asks nothing, and the page shows
// such an output with no entry chosen, changes nothing of it, and still takes a chosen entry.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "controls/ComBoxBtn.h"
#include "controls/dialogs/MessageBox.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "panels/output/OutputDlg.h"
#include "tests/view/PresetTestSupport.h"
#include "tests/view/SimView.h"
#include "tests/viewcore/PresetFixtures.h"
#include "view/LumoraView.h"
#include "view/ViewPresetCommands.h"

namespace {

namespace sim = lumora::sim;
using lumora::test::ScriptedFiles;
using lumora::test::ScriptedModal;
using lumora::test::SimView;

constexpr std::size_t kHpSlope = OutBlock::kXover + lumora::model::XoverOffsets::kHpSlope;
constexpr std::size_t kLpSlope = OutBlock::kXover + lumora::model::XoverOffsets::kLpSlope;

// Slopes 4..8 spread over the outputs, a spread of its own per file (nSeed), so each load shows.
std::uint8_t HighSlope(int k, int nSeed) { return static_cast<std::uint8_t>(4 + (k + nSeed) % 5); }
std::uint8_t LowSlope(int k, int nSeed) { return static_cast<std::uint8_t>(8 - (k + nSeed) % 5); }

void PutSlopes(PresetImage& p, int nSeed) {
  int k = 0;
  for (OutBlock& o : p.out) {
    o.data()[kHpSlope] = HighSlope(k, nSeed);
    o.data()[kLpSlope] = LowSlope(k++, nSeed);
  }
}

// Whether the processor's preset holds the slopes of nSeed on every output.
bool HoldsSlopes(const sim::SimPresetImage& p, int nSeed) {
  for (int k = 0; k < kOutputs; ++k) {
    const std::uint8_t* o = p.data() + sim::kOutOffset + k * sim::kOutBlockSize;
    if (o[kHpSlope] != HighSlope(k, nSeed) || o[kLpSlope] != LowSlope(k, nSeed)) return false;
  }
  return true;
}

class CrossoverSlopesOnSim : public ::testing::Test {
 protected:
  CViewPresetCommands& Commands() {
    return static_cast<CViewPresetCommands&>(m_sim.view->Presets());
  }
  COutputDlg& Output() { return dynamic_cast<COutputDlg&>(m_sim.view->OutputDlg()); }
  CComBoxBtn& List(int nId) { return *qobject_cast<CComBoxBtn*>(Output().Control(nId)); }
  sim::SimDevice& Device() { return m_sim.device; }
  QString Write(const char* name, const fixture::Bytes& bytes) {
    const QString path = m_dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
  }
  void Show(int nOutput) {
    m_sim.view->Selection().SelectOutput(nOutput);
    Output().SelectOutputChannel();
  }

  SimView m_sim;
  QTemporaryDir m_dir;
  ScriptedModal m_modal;  // every message or question shows in m_seen
  ScriptedFiles m_files;
};

// Each kind of preset file, the older all-presets generation and a speaker map among them.
TEST_F(CrossoverSlopesOnSim, FilesOfEveryKindWithTheModelsSlopesLoadAndAreSentAsTheyHoldThem) {
  m_sim.Start();
  const PresetImage base = g_CurPreset;
  const DeviceSystemBlock sys = g_DevSys;
  // The current preset with slopes of nSeed, the stored ones with those of nSeed + 1 + n.
  const auto spec = [&](const char* type, int nSeed) {
    fixture::JsonSpec j;
    j.type = type;
    j.cur = base;
    PutSlopes(j.cur, nSeed);
    j.sys = sys;
    for (int n = 0; n < kStoredPresets; ++n) {
      j.stored[n] = base;
      StringToField(j.stored[n].name.data(), 16, "Slot");
      PutSlopes(j.stored[n], nSeed + 1 + n);
    }
    return j;
  };
  const auto binary = [&](const char* id, int nSeed) {
    const fixture::JsonSpec j = spec("complete", nSeed);
    return fixture::BinaryAllPresets(id, j.stored, j.cur, j.sys);
  };
  using Load = bool (CViewPresetCommands::*)();
  const struct {
    const char* name;
    fixture::Bytes bytes;
    Load load;
    bool bStored;
  } kinds[] = {
      {"slopes.qwhs", fixture::Scrambled(fixture::SingleText(spec("single", 0))),
       &CViewPresetCommands::LoadPresetFile, false},
      {"slopes.qwha", fixture::Scrambled(fixture::AllText(spec("complete", 1))),
       &CViewPresetCommands::LoadAllPresetsFile, true},
      {"slopes.znaa", binary("NV-K4_ALLFile_3.0", 2), &CViewPresetCommands::LoadAllPresetsFile,
       true},
      {"older.znaa", binary("NV-K4_ALLFile_2.0", 3), &CViewPresetCommands::LoadAllPresetsFile,
       true},
  };
  int nSeed = 0;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    ASSERT_TRUE(m_sim.WaitSent());
    Device().ClearLog();
    m_files.Then(Write(kind.name, kind.bytes));
    ASSERT_TRUE((Commands().*kind.load)());
    ASSERT_TRUE(m_sim.WaitSent());
    EXPECT_TRUE(m_modal.m_seen.isEmpty()) << m_modal.m_seen.join(',').toStdString();
    EXPECT_FALSE(m_sim.Writes().empty());
    EXPECT_TRUE(HoldsSlopes(Device().Current(), nSeed));
    for (int n = 1; kind.bStored && n <= kStoredPresets; ++n)
      EXPECT_TRUE(HoldsSlopes(Device().Stored(n), nSeed + n)) << "slot " << n;
    ++nSeed;
  }

  // A speaker map: the default roles, each record 100 Hz and 5000 Hz with the slopes of nSeed.
  fixture::Bytes map = fixture::ShortString("NV-K4_Map");
  for (int nRole : lumora::model::kDefaultRoles) map.push_back(static_cast<std::uint8_t>(nRole));
  for (int k = 0; k < kOutputs; ++k)
    map.insert(map.end(), {100, 0, HighSlope(k, nSeed), 1, 0x88, 0x13, LowSlope(k, nSeed), 1});
  ASSERT_TRUE(m_sim.WaitSent());
  m_files.Then(Write("slopes.znac", map));
  Output().SpeakerMap().OnLoadOutputMap();
  ASSERT_TRUE(m_sim.WaitSent());
  EXPECT_TRUE(m_modal.m_seen.isEmpty()) << m_modal.m_seen.join(',').toStdString();
  EXPECT_TRUE(HoldsSlopes(Device().Current(), nSeed));
}

// A file one past the model's OFF is refused, naming the field; nothing of it is sent.
TEST_F(CrossoverSlopesOnSim, ASlopeNineIsRefusedNamingTheField) {
  m_sim.Start();
  fixture::JsonSpec j;
  j.cur = g_CurPreset;
  j.sys = g_DevSys;
  j.cur.out[2].data()[kLpSlope] = 9;
  QString text;
  m_modal.Then([&](QDialog& dlg) {
    text = static_cast<CMessageBox&>(dlg).m_strText;
    dlg.accept();
  });
  ASSERT_TRUE(m_sim.WaitSent());
  const auto before = Device().Current();
  Device().ClearLog();
  m_files.Then(Write("nine.qwhs", fixture::Scrambled(fixture::SingleText(j))));
  EXPECT_FALSE(Commands().LoadPresetFile());
  EXPECT_EQ(text, "Read presets file  error!\nOutput 3 low-pass slope: 9 (0..8)");
  ASSERT_TRUE(m_sim.WaitSent());
  EXPECT_TRUE(m_sim.Writes().empty());
  EXPECT_EQ(Device().Current(), before);
}

// The processor holds slopes the list has no entry for: 30 dB/Oct (index 4, where the list keeps
// its OFF), 36 and the model's OFF (8). The read asks nothing; the page shows no entry, sends
// nothing, and takes an entry chosen from its list as always.
TEST_F(CrossoverSlopesOnSim, AReadWithTheModelsSlopesAsksNothingAndThePageShowsNoEntry) {
  sim::SimPresetImage cur = Device().Current();
  const auto out = [&](int k) { return cur.data() + sim::kOutOffset + k * sim::kOutBlockSize; };
  out(0)[kHpSlope] = 5;
  out(0)[kLpSlope] = 8;
  out(1)[kHpSlope] = 4;
  out(1)[kLpSlope] = 2;
  Device().SetCurrent(cur);
  m_sim.Start();
  ASSERT_TRUE(m_sim.WaitSent());
  EXPECT_TRUE(m_modal.m_seen.isEmpty()) << m_modal.m_seen.join(',').toStdString();

  Device().ClearLog();
  CKTV_OutData& first = *m_sim.data->GetOutput(0);
  const struct {
    int nOutput;
    int nHpSel, nLpSel;  // -1: no entry
    int nHpSlope, nLpSlope;
  } shown[] = {{0, -1, -1, 5, 8}, {1, -1, 2, 4, 2}, {0, -1, -1, 5, 8}};
  for (const auto& s : shown) {
    SCOPED_TRACE(s.nOutput);
    Show(s.nOutput);
    EXPECT_EQ(List(1012).GetCurSel(), s.nHpSel);
    EXPECT_EQ(List(1013).GetCurSel(), s.nLpSel);
    if (s.nHpSel < 0) {
      EXPECT_TRUE(List(1012).text().isEmpty()) << List(1012).text().toStdString();
    }
    CKTV_OutData& o = *m_sim.data->GetOutput(s.nOutput);
    EXPECT_EQ(o.GetHighPass()->GetSlope(), s.nHpSlope);
    EXPECT_EQ(o.GetLowPass()->GetSlope(), s.nLpSlope);
    EXPECT_TRUE(List(1010).isEnabled()) << "a slope past 6 dB/Oct has a characteristic";
  }
  // The model draws a low-pass at 8 as off and labels it so.
  EXPECT_EQ(first.GetLowPass()->GetLabel(), "OFF");
  // The other language fills the lists anew: still no entry.
  g_bChineseUi = true;
  Output().SetPanelLanguage();
  EXPECT_EQ(List(1012).GetCurSel(), -1);
  EXPECT_TRUE(List(1013).text().isEmpty()) << List(1013).text().toStdString();
  g_bChineseUi = false;
  Output().SetPanelLanguage();
  ASSERT_TRUE(m_sim.WaitSent());
  EXPECT_TRUE(m_sim.Writes().empty()) << m_sim.Writes().size() << " frames from showing";
  EXPECT_TRUE(m_modal.m_seen.isEmpty()) << m_modal.m_seen.join(',').toStdString();

  // 12 dB/Oct chosen on the high-pass: the list shows it, the processor plays it, and the
  // low-pass keeps its 8.
  List(1012).OnDropListSelect(1);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return first.GetHighPass()->GetSlope() == 1; }, SimView::kWait));
  ASSERT_TRUE(m_sim.WaitSent());
  EXPECT_EQ(List(1012).GetCurSel(), 1);
  const auto after = Device().Current();
  EXPECT_EQ(after[sim::kOutOffset + kHpSlope], 1);
  EXPECT_EQ(after[sim::kOutOffset + kLpSlope], 8);
  EXPECT_TRUE(m_modal.m_seen.isEmpty()) << m_modal.m_seen.join(',').toStdString();
}

}  // namespace
