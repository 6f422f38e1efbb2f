// The output page's editors through the real view and link against the simulated processor: a
// typed band frequency, a fader drag and a graph drag each leave as write frames of exactly that
// band's item, and the device's image then holds the values the page shows.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "controls/BitmapSlider.h"
#include "controls/NumEdit.h"
#include "link/LinkGlobals.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "panels/output/CFStatic.h"
#include "panels/output/OutputDlg.h"
#include "platform/qt/IniSettings.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/panels/GraphTestSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimImage.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"
#include "view/standins/StandInPages.h"

namespace {

using lumora::sim::kKindRequest;
using lumora::sim::kKindWrite;

// The real output page beside the stand-ins of the other pages.
class OutputPageFactory : public CStandInPageFactory {
 public:
  OutputPage* CreateOutputPage(const lumora::PageServices& services, QWidget* pParent) override {
    return new COutputDlg(services, pParent);
  }
};

class OutputEditorsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    m_pIni = m_settings.Open();
    auto link = std::make_unique<CViewLink>(m_data, m_backend, m_probe, lumora::link::LinkTimes{},
                                            m_locks.filePath("usb-locks").toStdString());
    m_pView = std::make_unique<CLumoraView>(*m_pIni, &m_data, std::move(link), nullptr);
    m_pView->SetPageFactory(std::make_unique<OutputPageFactory>());
    m_pView->OnInitialUpdate();
    m_pView->show();
    m_pView->activateWindow();
    (void)QTest::qWaitForWindowActive(m_pView.get());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, 30000));
    m_pPage = dynamic_cast<COutputDlg*>(&m_pView->OutputDlg());
    ASSERT_NE(m_pPage, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Idle(); }, 30000));
  }
  void TearDown() override {
    m_pView->StopLink();
    m_pView.reset();
  }
  // The worker is back to its idle status request.
  bool Idle() const {
    const auto log = m_device.Log();
    if (log.empty()) return false;
    const auto& f = log.back().frame;
    return f.byKind == kKindRequest && f.byType == 9 && f.byCode == 3;
  }
  // The write frames of one edit, once the worker is idle again after them.
  std::vector<lumora::sim::SimFrame> WritesOf(const std::function<void()>& edit) {
    m_device.ClearLog();
    edit();
    std::vector<lumora::sim::SimFrame> writes;
    const bool bDone = QTest::qWaitFor(
        [&] {
          writes.clear();
          for (const auto& e : m_device.Log())
            if (e.frame.byKind == kKindWrite && e.frame.byType != 9) writes.push_back(e.frame);
          return !writes.empty() && Idle();
        },
        30000);
    EXPECT_TRUE(bDone);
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

  lumora::sim::SimDevice m_device;
  lumora::sim::SimHidBackend m_backend{m_device};
  lumora::link::test::NoNetwork m_probe;
  QTemporaryDir m_locks;
  lumora::test::TempSettings m_settings;
  std::unique_ptr<lumora::platform::IniSettings> m_pIni;
  CKTV_Data m_data;
  std::unique_ptr<CLumoraView> m_pView;
  COutputDlg* m_pPage = nullptr;
};

TEST_F(OutputEditorsEndToEnd, TypedFaderAndGraphEditsArriveAsTheirItems) {
  g_nCurOut = 0;
  m_pPage->SelectOutputChannel();

  // A typed frequency on band 5.
  const auto typed = WritesOf([&] {
    auto* e = Get<CNumEdit>(5204);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, "125");
    Get<CNumEdit>(5205)->setFocus();
  });
  EXPECT_EQ(m_data.GetOutput(0)->GetBand(4)->GetFreq(), 125);
  ExpectBandItem(typed, 4);

  // A fader drag on band 8: pressed on the thumb and pulled up.
  auto* fader = Get<CBitmapSlider>(5107);
  const int nBefore = fader->GetValue();
  const auto dragged = WritesOf([&] {
    const QPoint thumb(fader->width() / 2, fader->PosToPixel(fader->GetPos()));
    lumora::test::Press(fader, thumb);
    lumora::test::DragTo(fader, thumb - QPoint(0, 30));
    lumora::test::Release(fader, thumb - QPoint(0, 30));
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
    const QPoint h = lumora::test::Q(lumora::test::Centre(b12.m_rcHandle));
    lumora::test::Hover(graph, h);
    lumora::test::Hover(graph, h);
    lumora::test::Press(graph, h);
    lumora::test::DragTo(graph, h - QPoint(0, 40));
    lumora::test::Release(graph, h - QPoint(0, 40));
    graph->OnTimer();
  });
  EXPECT_NE(b12.GetGainCode(), 200);
  EXPECT_EQ(Get<CNumEdit>(5011)->GetValue(), b12.GetGainCode());
  ExpectBandItem(graphed, 11);
}

}  // namespace
