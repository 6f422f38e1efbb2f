// The output page on the real parameter set: the layout table (which bands an output shows,
// where they stand, the background), a reload showing every value of the current output, and
// one data-error notice for values the fields had to clamp.
#include <gtest/gtest.h>

#include <QImage>

#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/NumEdit.h"
#include "controls/XPButton.h"
#include "controls/dialogs/ViewMessages.h"
#include "link/SystemItems.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "panels/output/OutputDlg.h"
#include "panels/output/OutputLayout.h"
#include "tests/panels/PanelServices.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WorkerWrite.h"

using namespace lumora::test;
using lumora::panels::BandRect;
using lumora::panels::BandRow;

namespace {

class OutputPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_page = std::make_unique<COutputDlg>(m_svc.Services());
    m_page->show();
  }
  void TearDown() override {
    m_page.reset();
    g_bDataLocked = false;
    g_DevSys.system_data[lumora::link::kEqModeByte] = 0;
  }
  template <class T>
  T* Get(int nId) const {
    auto* w = qobject_cast<T*>(m_page->Control(nId));
    EXPECT_NE(w, nullptr) << "control " << nId;
    return w;
  }
  int EditValue(int nId) const { return Get<CNumEdit>(nId)->GetValue(); }
  int VisibleBands() const {
    int n = 0;
    for (int i = 0; i < 31; ++i) n += m_page->Control(5200 + i)->isVisible() ? 1 : 0;
    return n;
  }

  PanelServices m_svc;
  std::unique_ptr<COutputDlg> m_page;
};

// (output, 10-band flag, locked) -> shown bands, band 10's shift, background.
struct LayoutCase {
  int nOutput;
  bool bTenBand, bLocked;
  int nVisible, nShiftBand10, nBackgroundEn, nBackgroundCn;
};
constexpr LayoutCase kLayouts[] = {
    {0, false, false, 31, 0, 286, 287},   {5, false, false, 31, 0, 286, 287},
    {6, false, false, 10, 675, 286, 287}, {7, false, false, 10, 675, 286, 287},
    {0, true, false, 10, 675, 286, 287},  {3, true, false, 10, 675, 286, 287},
    {0, false, true, 0, 0, 785, 784},     {7, true, true, 0, 675, 785, 784},
};

TEST_F(OutputPageTest, LayoutTableGivesBandsShiftAndBackground) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(testing::Message()
                 << "output " << c.nOutput << " ten " << c.bTenBand << " locked " << c.bLocked);
    const auto l = lumora::panels::ComputeBandLayout(c.nOutput, c.bTenBand, c.bLocked, false);
    EXPECT_EQ(l.nVisible, c.nVisible);
    EXPECT_EQ(l.nBackground, c.nBackgroundEn);
    EXPECT_EQ(lumora::panels::ComputeBandLayout(c.nOutput, c.bTenBand, c.bLocked, true).nBackground,
              c.nBackgroundCn);
    EXPECT_EQ(lumora::panels::BandOffset(9, l.nShown), c.nShiftBand10);

    // The page lays itself out the same way.
    m_svc.view.SelectOutput(c.nOutput);
    g_DevSys.system_data[lumora::link::kEqModeByte] = c.bTenBand ? 1 : 0;
    g_bDataLocked = c.bLocked;
    m_page->SelectOutputChannel();
    EXPECT_EQ(VisibleBands(), c.nVisible);
    for (int id : {5280 + 9, 5200 + 9, 4500 + 9, 5000 + 9, 5100 + 9, 5320 + 9})
      EXPECT_EQ(m_page->Control(id)->x() - m_page->Control(id - 9)->x(),
                9 * lumora::panels::kBandPitch + c.nShiftBand10)
          << id;
  }
}

// Every band control lies inside the page, below the graph and above the lock cover's edge,
// and the shifted 10-band layout stays left of the curve toggles.
TEST_F(OutputPageTest, BandBlockFitsBetweenGraphAndCover) {
  const QRect graph = lumora::panels::FindItem(4000)->rc;
  for (int i = 0; i < 31; ++i) {
    for (int r = 0; r < lumora::panels::kBandRows; ++r) {
      const QRect rc = BandRect(static_cast<BandRow>(r), i);
      EXPECT_GE(rc.top(), graph.bottom() + 1) << i << "/" << r;
      EXPECT_LE(rc.bottom(), lumora::panels::kLockCover.bottom()) << i << "/" << r;
      EXPECT_LE(rc.right(), lumora::panels::kOutputPageW) << i << "/" << r;
      if (i < 10) {
        EXPECT_LE(rc.translated(lumora::panels::BandOffset(i, 10), 0).right(),
                  lumora::panels::kLockCover.right())
            << i << "/" << r;
      }
    }
  }
  for (int n = 0; n < 8; ++n) {
    const QRect s = lumora::panels::StripRect(n);
    EXPECT_EQ(s.topLeft(), QPoint(128 + 130 * n, 443));
    EXPECT_TRUE(
        QRect(0, 0, lumora::panels::kOutputPageW, lumora::panels::kOutputPageH).contains(s));
  }
  EXPECT_EQ(m_page->GraphRect(), graph);
  EXPECT_EQ(m_page->size(), QSize(1270, 656));
}

// No two fixed controls, captions or strips overlap, and none reaches into the band block.
TEST_F(OutputPageTest, FixedItemsDoNotOverlap) {
  std::vector<QRect> rects;
  for (const auto& item : lumora::panels::OutputPageItems()) rects.push_back(item.rc);
  for (int n = 0; n < 8; ++n) rects.push_back(lumora::panels::StripRect(n));
  const QRect bands = BandRect(BandRow::kLabel, 0).united(BandRect(BandRow::kBypass, 30));
  for (std::size_t a = 0; a < rects.size(); ++a) {
    EXPECT_FALSE(rects[a].intersects(bands)) << a;
    for (std::size_t b = a + 1; b < rects.size(); ++b)
      EXPECT_FALSE(rects[a].intersects(rects[b])) << a << " and " << b;
  }
}

// A preset's values on output 3, then the reload: one row per control and what it shows.
TEST_F(OutputPageTest, ReloadShowsTheCurrentOutputsValues) {
  CKTV_OutData& out = *m_svc.data.GetOutput(2);
  for (int i = 0; i < 31; ++i) {
    CFilter& f = *out.GetBand(i);
    f.SetFreq(100 + 37 * i, false);
    f.SetGainIndex(90 + 7 * i);
    f.SetBandwidthIndex(5 + 9 * i);
  }
  out.GetHighPass()->SetFreq(85, false);
  out.GetLowPass()->SetFreq(5400, false);
  out.GetLowPass()->SetSlope(2, false);
  out.SetPolarity(1);
  m_svc.view.SelectOutput(2);
  m_page->SelectOutputChannel();

  struct Row {
    int nId, nExpected;
  };
  std::vector<Row> rows = {{1004, 85}, {1005, 5400}};
  for (int i = 0; i < 31; ++i) {
    const CFilter& f = *out.GetBand(i);
    rows.push_back({5200 + i, f.GetFreq()});
    rows.push_back({5000 + i, f.GetGainCode()});
    if (i != 0 && i != lumora::panels::LastShelfBand(2))
      rows.push_back({4500 + i, f.GetBandwidthIndex()});
  }
  for (const Row& r : rows) EXPECT_EQ(EditValue(r.nId), r.nExpected) << "control " << r.nId;
  for (int i = 0; i < 31; ++i)
    EXPECT_EQ(Get<CBitmapSlider>(5100 + i)->GetValue(), out.GetBand(i)->GetGainCode()) << i;
  EXPECT_EQ(Get<CComBoxBtn>(1013)->GetCurSel(), 2);
  EXPECT_TRUE(m_svc.host.calls.empty());
}

TEST_F(OutputPageTest, SlopeOffShowsOffAndTheEndOfTheRange) {
  CKTV_OutData& out = *m_svc.data.GetOutput(0);
  out.GetHighPass()->SetSlope(3, false);
  out.SetHighPassOff(1);
  m_page->SelectOutputChannel();
  EXPECT_EQ(Get<CComBoxBtn>(1012)->GetCurSel(), 4);
  EXPECT_EQ(Get<CComBoxBtn>(1012)->GetEntryText(4), QStringLiteral("OFF"));
  EXPECT_EQ(EditValue(1004), 20);
  EXPECT_FALSE(m_page->Control(1004)->isEnabled());
}

// Values beyond the fields' ranges are clamped in the fields and told once, after the reload.
TEST_F(OutputPageTest, ClampedValuesGiveOneNoticeAfterTheReload) {
  CKTV_OutData& out = *m_svc.data.GetOutput(0);
  for (int i = 0; i < 4; ++i) out.GetBand(i)->SetGainIndex(20);  // -18 dB, below -12
  m_page->SelectOutputChannel();
  EXPECT_EQ(EditValue(5000), 80);
  ASSERT_EQ(m_svc.host.calls.size(), 1u);
  EXPECT_EQ(m_svc.host.calls[0], "PostViewMessage(" + std::to_string(WM_DATA_ERROR) + ")");
  // A clean reload tells nothing more.
  for (int i = 0; i < 4; ++i) out.GetBand(i)->SetGainIndex(200);
  m_page->SelectOutputChannel();
  EXPECT_EQ(m_svc.host.calls.size(), 1u);
}

TEST_F(OutputPageTest, SelectingTheCurrentOutputDoesNothing) {
  const int n = m_page->ReloadCount();
  m_page->SelectOutput(0);
  EXPECT_EQ(m_page->ReloadCount(), n);
  m_page->SelectOutput(4);
  EXPECT_EQ(m_svc.view.CurrentOutput(), 4);
  EXPECT_EQ(m_page->ReloadCount(), n + 1);
}

TEST_F(OutputPageTest, ShelfBandFollowsTheOutput) {
  for (int n : {4, 5}) {
    m_svc.data.GetOutput(n)->GetBand(7)->SetType(CFilter::kHighShelf);
    m_svc.view.SelectOutput(n);
    m_page->SelectOutputChannel();
    EXPECT_TRUE(m_page->Control(9578)->isVisible()) << n;
    EXPECT_FALSE(m_page->Control(2824)->isVisible()) << n;
    EXPECT_FALSE(m_page->Control(4507)->isVisible()) << n;
  }
  m_svc.data.GetOutput(0)->GetBand(9)->SetType(CFilter::kHighShelf);
  m_svc.view.SelectOutput(0);
  m_page->SelectOutputChannel();
  EXPECT_TRUE(m_page->Control(2824)->isVisible());
  EXPECT_FALSE(m_page->Control(9578)->isVisible());
}

TEST_F(OutputPageTest, ModelEventsReloadThePage) {
  const int n = m_page->ReloadCount();
  m_svc.events.Dispatch({lumora::ModelEvent::kImageLoaded});
  EXPECT_EQ(m_page->ReloadCount(), n + 1);
  g_DevSys.system_data[lumora::link::kEqModeByte] = 1;
  m_svc.events.Dispatch({lumora::ModelEvent::kEqMode, -1, 1});
  EXPECT_EQ(VisibleBands(), 10);
}

TEST_F(OutputPageTest, TheBandModeIsReadUnderTheLockTheWorkerWritesItUnder) {
  // The reply parser stores the system data on the worker while the page lays out its bands.
  lumora::test::ReadWhileWorkerWrites([] { g_DevSys.system_data[lumora::link::kEqModeByte] = 1; },
                                      [this] { m_page->SelectOutputChannel(); });
  EXPECT_EQ(VisibleBands(), 10);
}

TEST_F(OutputPageTest, EncryptedViewHidesGraphBandsAndCrossovers) {
  g_bDataLocked = true;
  m_svc.events.Dispatch({lumora::ModelEvent::kLockChanged, -1, 1});
  for (int id : {4000, 1004, 1005, 1010, 1011, 1012, 1013, 1976, 5687, 5200, 5100, 2818})
    EXPECT_FALSE(m_page->Control(id)->isVisible()) << id;
  EXPECT_EQ(VisibleBands(), 0);
  g_bDataLocked = false;
  m_svc.events.Dispatch({lumora::ModelEvent::kLockChanged, -1, 0});
  for (int id : {4000, 1004, 1005, 1010, 1011, 1012, 1013, 1976, 5687, 5200, 5100, 2818})
    EXPECT_TRUE(m_page->Control(id)->isVisible()) << id;
  EXPECT_EQ(VisibleBands(), 31);
}

// A linked output's band edit moves no fader of the shown output, and no filter keeps a fader
// after the page is gone.
TEST_F(OutputPageTest, OnlyTheShownOutputMovesTheFaders) {
  m_svc.view.SelectOutput(1);
  m_page->SelectOutputChannel();
  m_svc.view.SelectOutput(0);
  m_page->SelectOutputChannel();
  auto* fader = Get<CBitmapSlider>(5100 + 3);
  // A drag of band 4's handle on the graph, which moves the fader that follows the band.
  auto drag = [](CFilter& f) {
    const auto& r = f.m_rcHandle;
    const lumora::platform::Point pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    f.BeginHandleDrag(pt);
    f.DragBandHandle({pt.x, pt.y - 40});
  };
  const int nPos = fader->GetValue();
  drag(*m_svc.data.GetOutput(1)->GetBand(3));
  EXPECT_EQ(fader->GetValue(), nPos);
  CFilter& shown = *m_svc.data.GetOutput(0)->GetBand(3);
  drag(shown);
  EXPECT_NE(shown.GetGainCode(), 200);
  EXPECT_EQ(fader->GetValue(), shown.GetGainCode());
  m_page.reset();
  drag(shown);  // would touch a freed fader
}

TEST_F(OutputPageTest, PagePaintsNotBlank) {
  const QImage img = m_page->grab().toImage();
  ASSERT_EQ(img.size(), QSize(1270, 656));
  EXPECT_NE(img.pixel(5, 5), img.pixel(m_page->GraphRect().center()));
  img.save(QString::fromStdString(ArtefactDir() + "/output-page.png"));
}

}  // namespace
