// Bypass All on both EQ pages, on the simulated processor: the question comes before any change,
// so a No leaves the model, the band row, the graph (during the question and after) and the
// processor as they were; a Yes bypasses or restores and sends the channel whole.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "controls/BitButton.h"
#include "controls/NumEdit.h"
#include "controls/XPButton.h"
#include "controls/dialogs/MessageBox.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/SystemItems.h"
#include "panels/input/InPutDlg.h"
#include "panels/output/CFStatic.h"
#include "panels/output/OutputDlg.h"
#include "tests/view/SimView.h"
#include "tools/sim/SimFrame.h"
#include "view/PresetCommands.h"

namespace {

using lumora::test::ScriptedModal;
using lumora::test::SimView;

// What a user sees of one band and what the model holds for it.
struct Seen {
  QImage graph;
  QString gainText;
  bool bBandBypassShown = false, bAllBypassShown = false;
  bool bBypassed = false;
  int nGainCode = 0;
  double dGain = 0;
  lumora::platform::Rect handle;
  std::string label;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "gain text " << s.gainText.toStdString() << ", band bypass shown "
            << s.bBandBypassShown << ", all shown " << s.bAllBypassShown << ", bypassed "
            << s.bBypassed << ", code " << s.nGainCode << ", handle top " << s.handle.top
            << ", label " << s.label;
}

class BypassAllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    m_sim.Start();
  }
  CKTV_Data& Data() { return *m_sim.data; }
  COutputDlg& Output() { return dynamic_cast<COutputDlg&>(m_sim.view->OutputDlg()); }
  CInPutDlg& Input() { return dynamic_cast<CInPutDlg&>(*m_sim.view->InputDlg().Widget()); }

  // Answers the next question with Yes or No, looking at the page while it is asked.
  void Answer(bool bYes, const std::function<void()>& whileAsked) {
    m_modal.Then([=, this](QDialog& dlg) {
      auto& box = static_cast<CMessageBox&>(dlg);
      m_asked << box.m_strText;
      whileAsked();
      (bYes ? box.OkButton() : box.CancelButton())->click();
    });
  }
  static void Click(QAbstractButton* b) {
    b->click();
    QCoreApplication::processEvents();
  }
  // What the commands so far sent. The set-up's edit renamed the preset "Custom", and the name
  // goes out again until the view has shown it, whatever comes after: it is left out.
  std::vector<lumora::sim::SimFrame> Sent() {
    std::vector<lumora::sim::SimFrame> sent = m_sim.WritesOfCommandsSoFar();
    std::erase_if(sent, [](const lumora::sim::SimFrame& f) {
      return f.byType == lumora::sim::kTypeSystem && f.byCode == lumora::kItemName;
    });
    return sent;
  }
  // Writes to channel nChannel of the output blocks (4) or music inputs (3).
  static int FramesTo(const std::vector<lumora::sim::SimFrame>& writes, int nType, int nChannel) {
    int n = 0;
    for (const auto& f : writes) n += f.byType == nType && f.byCode == nChannel;
    return n;
  }

  // One page's band, its controls and where its channel goes.
  struct Page {
    QAbstractButton* all;
    std::function<bool()> allShown, bandBypassShown;
    CFilter* band;
    QWidget* graph;
    QLineEdit* gain;
    int nType, nChannel;
    double dGain;
    QString gainText;
  };
  Seen Look(const Page& p) {
    return Seen{
        p.graph->grab().toImage(), p.gain->text(),        p.bandBypassShown(), p.allShown(),
        p.band->IsBypassed(),      p.band->GetGainCode(), p.band->GetGain(),   p.band->m_rcHandle,
        p.band->GetLabel()};
  }
  // From the plain channel, then from one bypassed by a Yes, a No changes nothing, while it is
  // asked or after; the Yes that restores shows the gain again. Each Yes sends the channel.
  void NoChangesNothing(const Page& p) {
    Sent();
    m_sim.device.ClearLog();
    for (const bool bBypassedFirst : {false, true}) {
      SCOPED_TRACE(bBypassedFirst);
      if (bBypassedFirst) {
        Answer(true, [] {});
        Click(p.all);
        ASSERT_TRUE(p.band->IsBypassed());
        EXPECT_EQ(p.gain->text(), "0.0");
        EXPECT_GT(FramesTo(Sent(), p.nType, p.nChannel), 0);
        m_sim.device.ClearLog();
      }
      const Seen before = Look(p);
      EXPECT_EQ(before.bBypassed, bBypassedFirst);
      EXPECT_DOUBLE_EQ(before.dGain, p.dGain);
      Seen whileAsked;
      Answer(false, [&] { whileAsked = Look(p); });
      Click(p.all);
      EXPECT_EQ(m_asked.back(),
                bBypassedFirst ? "Whether Restore All EQ?" : "Whether ByPass All EQ?");
      EXPECT_EQ(whileAsked, before);
      EXPECT_EQ(Look(p), before);
      EXPECT_TRUE(Sent().empty());
      m_sim.device.ClearLog();
    }
    Answer(true, [] {});
    Click(p.all);
    EXPECT_FALSE(p.band->IsBypassed());
    EXPECT_EQ(p.gain->text(), p.gainText);
    EXPECT_FALSE(p.allShown());
    EXPECT_GT(FramesTo(Sent(), p.nType, p.nChannel), 0);
  }

  SimView m_sim;
  ScriptedModal m_modal;
  QStringList m_asked;
};

TEST_F(BypassAllTest, OutputPageNoChangesNothingOnScreenOrAtTheProcessor) {
  constexpr int kBand = 16;
  m_sim.view->Selection().SelectOutput(0);
  CFilter& band = *Data().GetOutput(0)->GetBand(kBand);
  band.SetGainIndex(233);  // +3.3 dB
  Output().SelectOutputChannel();
  auto* all = qobject_cast<CXPButton*>(Output().Control(1976));
  const lumora::panels::BandColumn& column = Output().BandColumnOf(kBand);
  ASSERT_TRUE(all);
  NoChangesNothing({all, [=] { return all->IsChecked(); },
                    [&] { return column.bypass->IsChecked(); }, &band, Output().Control(4000),
                    column.gain.edit, lumora::sim::kTypeOutput, 0, 3.3, "3.3"});
}

TEST_F(BypassAllTest, InputPageNoChangesNothingOnScreenOrAtTheProcessor) {
  constexpr int kBand = 1;
  m_sim.view->OnCommand(viewcmd::kPageInput);
  QCoreApplication::processEvents();
  CFilter& band = *Data().GetMusicInput(m_sim.view->Selection().CurrentInput())->GetBand(kBand);
  band.SetGainIndex(240);  // +4 dB
  Input().RefreshFromData();
  auto* all = qobject_cast<CBitButton*>(Input().Control(3950));
  auto* bypass = qobject_cast<CXPButton*>(Input().Control(3900 + kBand));
  ASSERT_TRUE(all && bypass);
  NoChangesNothing({all, [=] { return all->IsToggled(); }, [=] { return bypass->IsChecked(); },
                    &band, &Input().Graph(), qobject_cast<CNumEdit*>(Input().Control(3650 + kBand)),
                    lumora::sim::kTypeMusic, m_sim.view->Selection().CurrentInput(), 4.0, "4.0"});
}

}  // namespace
