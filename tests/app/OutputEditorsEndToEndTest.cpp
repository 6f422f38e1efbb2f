// The output page's editors through the real view and link against the simulated processor: a
// typed band frequency, a fader drag and a graph drag each leave as write frames of exactly that
// band's item, and the device's image then holds the values the page shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <set>
#include <utility>

#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/NumEdit.h"
#include "controls/dialogs/MessageBox.h"
#include "link/LinkGlobals.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "panels/output/CFStatic.h"
#include "panels/output/OutputDlg.h"
#include "platform/qt/IniSettings.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/support/SentWait.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/ModelFactory.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimImage.h"
#include "view/LumoraView.h"
#include "view/PresetCommands.h"
#include "view/ViewLink.h"

namespace {

using lumora::sim::kKindRequest;
using lumora::sim::kKindWrite;

void Mouse(QWidget* w, QEvent::Type type, QPoint pt, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(pt), QPointF(w->mapToGlobal(pt)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
// Presses at the first point, drags through the others and lets go at the last.
void Drag(QWidget* w, std::initializer_list<QPoint> path) {
  const QPoint start = *path.begin();
  Mouse(w, QEvent::MouseMove, start, Qt::NoButton);
  Mouse(w, QEvent::MouseMove, start, Qt::NoButton);
  Mouse(w, QEvent::MouseButtonPress, start, Qt::LeftButton);
  for (QPoint p : path) Mouse(w, QEvent::MouseMove, p, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, *(path.end() - 1), Qt::NoButton);
}

// The real output page beside the stand-ins of the other pages.
class OutputEditorsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 4; ++i)
      m_modal.Then([this](QDialog& dlg) {
        m_texts << static_cast<CMessageBox&>(dlg).m_strText;
        dlg.reject();
      });
    // The device starts from the program's own defaults, as lumora-sim does: no value outside
    // the page's fields.
    lumora::sim::LoadModelFactoryImage(m_device);
    InitData();
    m_pIni = std::make_unique<lumora::platform::IniSettings>(m_settings.filePath("VantrelV2.ini"));
    auto link =
        std::make_unique<CViewLink>(m_data, m_events, m_backend, m_probe, lumora::link::LinkTimes{},
                                    m_locks.filePath("usb-locks").toStdString());
    m_pView = std::make_unique<CLumoraView>(*m_pIni, &m_data, m_events, std::move(link), nullptr);
    m_pView->OnInitialUpdate();
    m_pView->show();
    m_pView->activateWindow();
    (void)QTest::qWaitForWindowActive(m_pView.get());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, 30000));
    m_pPage = dynamic_cast<COutputDlg*>(&m_pView->OutputDlg());
    ASSERT_NE(m_pPage, nullptr);
    // The transfer's progress window gives the view back when it closes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pView->isEnabled(); }, lumora::test::kSentWait));
    ASSERT_TRUE(lumora::test::WaitUntilSent(m_device));
  }
  void TearDown() override {
    EXPECT_TRUE(m_texts.isEmpty()) << m_texts.join('|').toStdString();
    m_pView->StopLink();
    m_pView.reset();
  }
  // The write frames of one edit, once all it sent has reached the device.
  std::vector<lumora::sim::SimFrame> WritesOf(const std::function<void()>& edit) {
    m_device.ClearLog();
    edit();
    EXPECT_TRUE(lumora::test::WaitUntilSent(m_device));
    std::vector<lumora::sim::SimFrame> writes;
    for (const auto& e : m_device.Log())
      if (e.frame.byKind == kKindWrite && e.frame.byType != 9) writes.push_back(e.frame);
    return writes;
  }
  // Output 1's band slot as the device holds it.
  std::vector<std::uint8_t> DeviceSlot(int nBand) const {
    const auto image = m_device.Current();
    const auto* p = image.data() + lumora::sim::kOutOffset + 8 * nBand;
    return {p, p + 8};
  }
  void ExpectBandItem(const std::vector<lumora::sim::SimFrame>& writes, int nBand) {
    ASSERT_FALSE(writes.empty());
    for (const auto& f : writes) {
      EXPECT_EQ(f.byType, 4);
      EXPECT_EQ(f.byCode, 0) << "output 1";
      EXPECT_EQ(f.byItem, nBand);
    }
    // The device's image now holds what the last frame carried, and the model's values.
    EXPECT_EQ(DeviceSlot(nBand), writes.back().payload);
    const CFilter& b = *m_data.GetOutput(0)->GetBand(nBand);
    const auto slot = DeviceSlot(nBand);
    EXPECT_EQ(slot[0] | (slot[1] << 8), b.GetFreq());
  }
  template <class T>
  T* Get(int nId) const {
    return qobject_cast<T*>(m_pPage->Control(nId));
  }
  // Types a value into a page field and leaves the field, as a user does.
  void Type(int nId, const char* pszText) {
    auto* e = Get<CNumEdit>(nId);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, pszText);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &out);
  }

  lumora::test::ScriptedModal m_modal;
  QStringList m_texts;
  lumora::sim::SimDevice m_device;
  lumora::sim::SimHidBackend m_backend{m_device};
  lumora::link::test::NoNetwork m_probe;
  QTemporaryDir m_locks;
  QTemporaryDir m_settings;
  std::unique_ptr<lumora::platform::IniSettings> m_pIni;
  CKTV_Data m_data;
  lumora::ModelEventHub m_events;
  std::unique_ptr<CLumoraView> m_pView;
  COutputDlg* m_pPage = nullptr;
};

TEST_F(OutputEditorsEndToEnd, TypedFaderAndGraphEditsArriveAsTheirItems) {
  m_pView->Selection().SelectOutput(0);
  m_pPage->SelectOutputChannel();

  // A typed frequency on band 5.
  const auto typed = WritesOf([&] { Type(5204, "125"); });
  EXPECT_EQ(m_data.GetOutput(0)->GetBand(4)->GetFreq(), 125);
  ExpectBandItem(typed, 4);

  // A fader drag on band 8: pressed on the thumb and pulled up.
  auto* fader = Get<CBitmapSlider>(5107);
  const int nBefore = fader->GetValue();
  const auto dragged = WritesOf([&] {
    const QPoint thumb(fader->width() / 2, fader->PosToPixel(fader->GetPos()));
    Drag(fader, {thumb, thumb - QPoint(0, 15), thumb - QPoint(0, 30)});
  });
  const int nGain = m_data.GetOutput(0)->GetBand(7)->GetGainCode();
  EXPECT_GT(nGain, nBefore);
  EXPECT_EQ(Get<CNumEdit>(5007)->GetValue(), nGain);
  ExpectBandItem(dragged, 7);
  EXPECT_EQ(DeviceSlot(7)[2] | (DeviceSlot(7)[3] << 8),
            dragged.back().payload[2] | (dragged.back().payload[3] << 8));

  // A graph drag of band 12's handle.
  auto* graph = Get<CCFStatic>(4000);
  const CFilter& b12 = *m_data.GetOutput(0)->GetBand(11);
  const auto graphed = WritesOf([&] {
    const auto& r = b12.m_rcHandle;
    const QPoint h((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Drag(graph, {h, h - QPoint(0, 20), h - QPoint(0, 40)});
    graph->OnTimer();
  });
  EXPECT_NE(b12.GetGainCode(), 200);
  EXPECT_EQ(Get<CNumEdit>(5011)->GetValue(), b12.GetGainCode());
  ExpectBandItem(graphed, 11);
}

TEST_F(OutputEditorsEndToEnd, BandEditsOnALinkedPairReachBothOutputsOnTheDevice) {
  g_nLinkGroup[1] = 0;
  g_bLinkOn = true;
  m_pView->Selection().SelectOutput(0);
  m_pPage->SelectOutputChannel();
  // Band n of output o as the device holds it: frequency and gain code.
  const auto slot = [&](int o, int nBand) {
    const auto image = m_device.Current();
    const auto* p =
        image.data() + lumora::sim::kOutOffset + lumora::sim::kOutBlockSize * o + 8 * nBand;
    return std::pair<int, int>{p[0] | (p[1] << 8), p[2] | (p[3] << 8)};
  };
  const auto expectBothOutputs = [](const std::vector<lumora::sim::SimFrame>& writes, int nBand) {
    std::set<int> outputs;
    for (const auto& f : writes) {
      EXPECT_EQ(f.byType, 4);
      EXPECT_EQ(f.byItem, nBand);
      outputs.insert(f.byCode);
    }
    EXPECT_EQ(outputs, (std::set<int>{0, 1}));
  };

  expectBothOutputs(WritesOf([&] { Type(5204, "63"); }), 4);
  EXPECT_EQ(slot(0, 4).first, 63);
  EXPECT_EQ(slot(1, 4).first, 63);

  auto* graph = Get<CCFStatic>(4000);
  const CFilter& b12 = *m_data.GetOutput(0)->GetBand(11);
  const std::pair<int, int> before = slot(1, 11);
  expectBothOutputs(WritesOf([&] {
                      const auto& r = b12.m_rcHandle;
                      const QPoint h((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                      Drag(graph, {h, h - QPoint(0, 20), h - QPoint(0, 40)});
                      graph->OnTimer();
                    }),
                    11);
  EXPECT_NE(b12.GetGainCode(), 200);
  EXPECT_EQ(slot(0, 11), slot(1, 11));
  EXPECT_NE(slot(1, 11), before) << "the partner's band moved on the device";
}

TEST_F(OutputEditorsEndToEnd, OffOnALinkedPairTurnsThePartnersFilterOffOnTheDevice) {
  g_nLinkGroup[1] = 0;
  g_bLinkOn = true;
  m_pView->Selection().SelectOutput(0);
  m_pPage->SelectOutputChannel();
  CKTV_OutData& partner = *m_data.GetOutput(1);
  ASSERT_NE(partner.GetLowPass()->GetFreq(), 8000);
  partner.GetLowPass()->SetFreq(8000, true);
  ASSERT_TRUE(lumora::test::WaitUntilSent(m_device));

  const auto writes =
      WritesOf([&] { Get<CComBoxBtn>(1013)->OnDropListSelect(4); });  // low-pass OFF
  ASSERT_FALSE(writes.empty());
  // Both outputs' crossover (32) and limiter (35) items, as the device now holds them: the
  // low-pass at 20000 Hz with its OFF byte set.
  const auto image = m_device.Current();
  for (int n : {0, 1}) {
    const auto* b = image.data() + lumora::sim::kOutOffset + lumora::sim::kOutBlockSize * n;
    EXPECT_EQ(b[8 * 32 + 4] | (b[8 * 32 + 5] << 8), 20000) << "output " << n + 1;
    EXPECT_EQ(b[8 * 35 + 7], 1) << "output " << n + 1;
    EXPECT_EQ(b[8 * 35 + 6], 0) << "the high-pass stays on, output " << n + 1;
  }
  // Choosing a slope again turns both back on.
  WritesOf([&] { Get<CComBoxBtn>(1013)->OnDropListSelect(1); });
  const auto after = m_device.Current();
  for (int n : {0, 1})
    EXPECT_EQ(after[lumora::sim::kOutOffset + lumora::sim::kOutBlockSize * n + 8 * 35 + 7], 0)
        << "output " << n + 1;
}

}  // namespace
