// Preset files on the simulated processor, as the range check sees them: what the program writes
// after reading a processor whose values sit at the edges of the pages' ranges loads back and is
// sent as the file holds it; an all-presets file with a stored preset out of range sends nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "controls/dialogs/MessageBox.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/PresetLock.h"
#include "model/SpeakerRoles.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "tests/view/PresetTestSupport.h"
#include "tests/view/SimView.h"
#include "tests/viewcore/PresetFixtures.h"
#include "view/LumoraView.h"
#include "view/ViewPresetCommands.h"
#include "view/core/LumoraDoc.h"

namespace {

namespace sim = lumora::sim;
using lumora::test::ScriptedFiles;
using lumora::test::ScriptedModal;
using lumora::test::SimView;

std::uint8_t* OutOf(sim::SimPresetImage& p, int k) {
  return p.data() + sim::kOutOffset + static_cast<std::size_t>(k) * sim::kOutBlockSize;
}
const std::uint8_t* OutOf(const sim::SimPresetImage& p, int k) {
  return p.data() + sim::kOutOffset + static_cast<std::size_t>(k) * sim::kOutBlockSize;
}

bool SameOutputs(const sim::SimPresetImage& a, const sim::SimPresetImage& b) {
  return std::memcmp(OutOf(a, 0), OutOf(b, 0), sim::kOutputs * sim::kOutBlockSize) == 0;
}

// Masks a preset as a processor holds one stored while locked: the eight output blocks XORed
// with the key, the marker "!" plain.
sim::SimPresetImage StoredLocked(sim::SimPresetImage p) {
  for (std::size_t i = sim::kOutOffset; i < sim::kPresetImageSize; ++i) p[i] ^= 0x5C;
  p[lumora::model::kLockMarkerOffset] = '!';
  return p;
}

// The processor's state at the last value each page takes, and with what only it sets or no page
// offers: roles 25 and 26, a mixer threshold of 255, a slot stored locked (2) and one never
// written (5).
void SetEdges(sim::SimDevice& device) {
  sim::SimPresetImage cur = device.Current();
  fixture::PutU16(OutOf(cur, 0) + OutBlock::kLimLevel, 420);
  fixture::PutU16(OutOf(cur, 1) + OutBlock::kLimAttack, 206);
  fixture::PutU16(OutOf(cur, 2) + OutBlock::kLimRelease, 4950);
  OutOf(cur, 3)[OutBlock::kCompRatio] = 191;
  std::fill_n(OutOf(cur, 4) + OutBlock::kHiMix, 14, 100);  // source and AUX mix levels
  OutOf(cur, 5)[OutBlock::kXover + 3] = 3;                 // 24 dB/Oct both ways
  OutOf(cur, 5)[OutBlock::kXover + 7] = 3;
  fixture::PutU16(OutOf(cur, 5) + OutBlock::kLevel, 600);
  fixture::PutU16(OutOf(cur, 5) + OutBlock::kDelay, 354);
  fixture::PutU16(OutOf(cur, 1) + 2, 720);  // band 1 gain +12 dB
  OutOf(cur, 6)[OutBlock::kSpkType] = kRoleFrontSub;
  OutOf(cur, 7)[OutBlock::kSpkType] = kRoleRearSub;
  device.SetCurrent(cur);
  sim::SimSystemBlock sys = device.System();
  sys[sim::kSpeakerTypeOffset + 6] = kRoleFrontSub;
  sys[sim::kSpeakerTypeOffset + 7] = kRoleRearSub;
  sys[sim::kSystemDataOffset + 0] = 66;  // master volume
  sys[sim::kSystemDataOffset + 2] = 30;  // music group delay
  sys[sim::kSystemDataOffset + 3] = 100;
  sys[sim::kSystemDataOffset + 5] = 255;  // the mixer threshold: only shown
  std::fill_n(sys.begin() + sim::kSourceSetOffset + 2, 6, 66);
  device.SetSystem(sys);
  device.SetStored(2, StoredLocked(cur));
  device.SetStored(5, sim::SimPresetImage{});
}

class FileRangesOnSim : public ::testing::Test {
 protected:
  CViewPresetCommands& Commands() {
    return static_cast<CViewPresetCommands&>(m_sim.view->Presets());
  }
  COutputDlg& Output() { return dynamic_cast<COutputDlg&>(m_sim.view->OutputDlg()); }
  sim::SimDevice& Device() { return m_sim.device; }
  QString Path(const char* name) const { return m_dir.filePath(name); }
  QString StripRole(int n) {
    auto* b =
        qobject_cast<QAbstractButton*>(Output().Strip(n)->Control(COutRoute_Dlg::kRoleButton));
    return b ? b->text() : QString();
  }
  // Whatever the program's loads ask or tell is answered OK and its text kept.
  void AnswerEveryBox() {
    for (int i = 0; i < 8; ++i)
      m_modal.Then([this](QDialog& dlg) {
        auto& box = static_cast<CMessageBox&>(dlg);
        m_texts << box.m_strText;
        box.OkButton()->click();
      });
  }
  void WriteFile(const char* name, const fixture::Bytes& bytes) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  // The write frames addressed to the stored presets.
  std::vector<sim::SimFrame> StoredWrites() const {
    std::vector<sim::SimFrame> out;
    for (const auto& f : m_sim.Writes())
      if ((f.byType == sim::kTypeMusic || f.byType == sim::kTypeOutput) && f.byPreset >= 1 &&
          f.byPreset <= 6)
        out.push_back(f);
    return out;
  }

  SimView m_sim;
  QTemporaryDir m_dir;
  ScriptedModal m_modal;
  ScriptedFiles m_files;
  QStringList m_texts;
};

// The program reads a processor at the edges without a question, shows roles 25 and 26 on their
// strips, writes its three kinds of file, and every one of them loads back and is sent as it
// holds the values: the roles, the limiter, the locked slot masked as it was, the empty slot.
TEST_F(FileRangesOnSim, FilesWrittenFromAProcessorAtTheEdgesLoadBackAndAreSent) {
  SetEdges(Device());
  const sim::SimPresetImage edges = Device().Current();
  const sim::SimPresetImage locked = Device().Stored(2);
  AnswerEveryBox();
  m_sim.Start();
  ASSERT_TRUE(m_texts.isEmpty()) << m_texts.join('\n').toStdString();
  EXPECT_EQ(StripRole(6), QString::fromUtf8(RoleText(kRoleFrontSub, false)));
  EXPECT_EQ(StripRole(7), QString::fromUtf8(RoleText(kRoleRearSub, false)));

  m_files.Then(Path("edges"));
  ASSERT_EQ(Commands().SavePresetFile(), SaveOutcome::Saved);
  // What the files hold: the edges, the roles as the program took them over from the map.
  sim::SimPresetImage saved;
  std::memcpy(saved.data(), g_CurPreset.data(), saved.size());
  EXPECT_EQ(OutOf(saved, 6)[OutBlock::kSpkType], kRoleFrontSub);
  EXPECT_EQ(OutOf(saved, 7)[OutBlock::kSpkType], kRoleRearSub);
  for (int k = 0; k < sim::kOutputs; ++k) {
    EXPECT_EQ(std::memcmp(OutOf(saved, k), OutOf(edges, k), OutBlock::kSpkType), 0) << k;
    EXPECT_EQ(std::memcmp(OutOf(saved, k) + OutBlock::kXover, OutOf(edges, k) + OutBlock::kXover,
                          OutBlock::kName - OutBlock::kXover),
              0)
        << k;
  }
  m_files.Then(Path("edges"));
  Output().SpeakerMap().OnSaveOutputMap();
  ASSERT_TRUE(QFile::exists(Path("edges.znac")));
  m_files.Then(Path("edges"));
  m_sim.view->OnCommand(viewcmd::kSaveAllPresets);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Path("edges.qwha")) && !g_bShowTransfer; },
                              SimView::kWait));
  ASSERT_TRUE(m_sim.WaitSent());

  // The processor is reset to other values, so what a load sends shows.
  const auto reset = [&] {
    sim::SimPresetImage other = edges;
    fixture::PutU16(OutOf(other, 0) + OutBlock::kLimLevel, 100);
    OutOf(other, 6)[OutBlock::kSpkType] = 0;
    Device().SetCurrent(other);
    Device().SetStored(2, sim::SimPresetImage{});
    Device().SetStored(5, edges);
    sim::SimSystemBlock sys = Device().System();
    sys[sim::kSpeakerTypeOffset + 7] = 0;
    Device().SetSystem(sys);
    Device().ClearLog();
  };

  reset();
  m_files.Then(Path("edges.qwhs"));
  ASSERT_TRUE(Commands().LoadPresetFile());
  ASSERT_TRUE(m_sim.WaitSent());
  EXPECT_TRUE(SameOutputs(Device().Current(), saved));

  reset();
  m_files.Then(Path("edges.qwha"));
  ASSERT_TRUE(Commands().LoadAllPresetsFile());
  ASSERT_TRUE(m_sim.WaitSent());
  EXPECT_TRUE(SameOutputs(Device().Current(), saved));
  EXPECT_TRUE(SameOutputs(Device().Stored(2), locked)) << "the locked slot travels masked";
  const sim::SimPresetImage empty = Device().Stored(5);
  EXPECT_TRUE(std::all_of(OutOf(empty, 0), OutOf(empty, 0) + 8 * sim::kOutBlockSize,
                          [](std::uint8_t b) { return b == 0; }));

  reset();
  m_files.Then(Path("edges.znac"));
  Output().SpeakerMap().OnLoadOutputMap();
  ASSERT_TRUE(m_sim.WaitSent());
  EXPECT_EQ(Device().System()[sim::kSpeakerTypeOffset + 7], kRoleRearSub);
  EXPECT_EQ(StripRole(7), QString::fromUtf8(RoleText(kRoleRearSub, false)));
  EXPECT_TRUE(m_texts.isEmpty()) << m_texts.join('\n').toStdString();
}

// An all-presets file with its current preset in range, stored preset 4 with output 1
// at level 32767 and output 2 at role 250. Refused before anything is taken: no frame of it
// reaches the processor's slots, which keep what they held. The same file with slot 4 good, slot
// 2 stored locked and slot 5 never written loads and goes out as it is.
TEST_F(FileRangesOnSim, AnAllPresetsFileWithABadStoredPresetSendsNothingOfIt) {
  AnswerEveryBox();
  m_sim.Start();
  fixture::JsonSpec j;
  j.type = "complete";
  j.cur = g_CurPreset;
  j.sys = g_DevSys;
  j.stored.fill(g_CurPreset);
  for (PresetImage& p : j.stored) StringToField(p.name.data(), 16, "Slot");
  PresetImage bad = j.stored[3];
  fixture::PutU16(bad.out[0].data() + OutBlock::kLevel, 32767);
  bad.out[1].data()[OutBlock::kSpkType] = 250;

  // The same stored preset in a .znaa, the current generation's layout.
  const auto binary = [&](const std::array<PresetImage, 6>& stored) {
    return fixture::BinaryAllPresets("NV-K4_ALLFile_3.0", stored, j.cur, j.sys);
  };
  fixture::JsonSpec withBad = j;
  withBad.stored[3] = bad;
  WriteFile("bad.qwha", fixture::Scrambled(fixture::AllText(withBad)));
  WriteFile("bad.znaa", binary(withBad.stored));

  for (const char* name : {"bad.qwha", "bad.znaa"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(m_sim.WaitSent());
    std::array<sim::SimPresetImage, 6> held;
    for (int n = 1; n <= 6; ++n) held[n - 1] = Device().Stored(n);
    Device().ClearLog();
    m_texts.clear();
    m_files.Then(Path(name));
    EXPECT_FALSE(Commands().LoadAllPresetsFile());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_texts.isEmpty(); }, SimView::kWait));
    ASSERT_TRUE(m_sim.WaitSent());
    EXPECT_TRUE(StoredWrites().empty()) << StoredWrites().size() << " frames to the slots";
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(Device().Stored(n), held[n - 1]) << n;
  }

  // Slot 4 good again; slot 2 stored locked, slot 5 never written.
  fixture::JsonSpec good = j;
  sim::SimPresetImage plain;
  std::memcpy(plain.data(), good.stored[1].data(), plain.size());
  const sim::SimPresetImage masked = StoredLocked(plain);
  std::memcpy(good.stored[1].data(), masked.data(), masked.size());
  good.stored[4] = PresetImage{};
  WriteFile("good.qwha", fixture::Scrambled(fixture::AllText(good)));
  WriteFile("good.znaa", binary(good.stored));
  for (const char* name : {"good.qwha", "good.znaa"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(m_sim.WaitSent());
    Device().ClearLog();
    m_texts.clear();
    m_files.Then(Path(name));
    ASSERT_TRUE(Commands().LoadAllPresetsFile());
    ASSERT_TRUE(m_sim.WaitSent());
    EXPECT_TRUE(m_texts.isEmpty()) << m_texts.join('\n').toStdString();
    EXPECT_FALSE(StoredWrites().empty());
    EXPECT_TRUE(SameOutputs(Device().Stored(2), masked));
    const sim::SimPresetImage empty = Device().Stored(5);
    EXPECT_TRUE(std::all_of(OutOf(empty, 0), OutOf(empty, 0) + 8 * sim::kOutBlockSize,
                            [](std::uint8_t b) { return b == 0; }));
  }
}

// An all-presets file of each older generation with slot 5 never written (all zero in the file)
// loads, and the slot goes to the processor as the file holds it, its output names blank as in
// every slot of such a file: all its 14 blocks, zero but for the names. The same slot with one
// level written is checked whole and refuses the file: nothing reaches the processor's slots.
TEST_F(FileRangesOnSim, AnOlderAllPresetsFileWithASlotNeverWrittenLoadsAndSendsIt) {
  AnswerEveryBox();
  m_sim.Start();
  const PresetImage cur = g_CurPreset;
  const DeviceSystemBlock sys = g_DevSys;
  std::array<PresetImage, 6> stored;
  stored.fill(cur);
  for (PresetImage& p : stored) StringToField(p.name.data(), 16, "Slot");
  stored[4] = PresetImage{};
  std::array<PresetImage, 6> written = stored;
  fixture::PutU16(written[4].out[2].data() + OutBlock::kLevel, 300);

  for (const char* id : CLumoraDoc::kAllFileIdsOlder) {
    SCOPED_TRACE(id);
    WriteFile("old.znaa", fixture::BinaryAllPresets(id, stored, cur, sys));
    WriteFile("written.znaa", fixture::BinaryAllPresets(id, written, cur, sys));
    ASSERT_TRUE(m_sim.WaitSent());
    Device().SetStored(5, Device().Current());
    Device().ClearLog();
    m_texts.clear();
    m_files.Then(Path("old.znaa"));
    ASSERT_TRUE(Commands().LoadAllPresetsFile());
    ASSERT_TRUE(m_sim.WaitSent());
    EXPECT_TRUE(m_texts.isEmpty()) << m_texts.join('\n').toStdString();
    const auto slot5 = StoredWrites();
    EXPECT_EQ(std::count_if(slot5.begin(), slot5.end(),
                            [](const sim::SimFrame& f) { return f.byPreset == 5; }),
              14);
    const sim::SimPresetImage held = Device().Stored(5);
    EXPECT_TRUE(std::all_of(held.begin() + sim::kMusicOffset, held.begin() + sim::kOutOffset,
                            [](std::uint8_t b) { return b == 0; }));
    for (int k = 0; k < sim::kOutputs; ++k) {
      const std::uint8_t* out = OutOf(held, k);
      EXPECT_TRUE(std::all_of(out, out + OutBlock::kName, [](std::uint8_t b) { return b == 0; }))
          << k;
      EXPECT_TRUE(std::all_of(out + OutBlock::kName, out + OutBlock::kName + OutBlock::kNameSize,
                              [](std::uint8_t b) { return b == ' '; }))
          << k;
    }

    std::array<sim::SimPresetImage, 6> before;
    for (int n = 1; n <= 6; ++n) before[n - 1] = Device().Stored(n);
    Device().ClearLog();
    m_texts.clear();
    m_files.Then(Path("written.znaa"));
    EXPECT_FALSE(Commands().LoadAllPresetsFile());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_texts.isEmpty(); }, SimView::kWait));
    EXPECT_TRUE(m_texts[0].startsWith("Read all presets file error!")) << m_texts[0].toStdString();
    ASSERT_TRUE(m_sim.WaitSent());
    EXPECT_TRUE(StoredWrites().empty()) << StoredWrites().size() << " frames to the slots";
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(Device().Stored(n), before[n - 1]) << n;
  }
}

}  // namespace
