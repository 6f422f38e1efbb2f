// The view's selection: a value out of range is refused and changes nothing, and pages built on
// one selection agree on the shown output and the delay unit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <array>

#include "controls/BitButton.h"
#include "model/Filter.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "panels/ViewState.h"
#include "panels/input/Level_Delay_Dlg.h"
#include "panels/output/EqEditor.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "tests/panels/PanelServices.h"

using lumora::ViewState;
using lumora::test::PanelServices;

namespace {

std::array<int, 3> All(const ViewState& v) {
  return {v.CurrentOutput(), v.CurrentInput(), v.DelayUnit()};
}

TEST(ViewState, StartsOnTheFirstOutputAndInputInMilliseconds) {
  EXPECT_EQ(All(ViewState{}), (std::array{0, 0, 1}));
}

TEST(ViewState, AValueOutOfRangeIsRefusedAndKeepsWhatWasSelected) {
  struct Case {
    const char* what;
    bool (ViewState::*tell)(int);
    std::size_t nWhich;  // index into All()
    int nValue;
    bool bTaken;
  };
  const Case cases[] = {
      {"output -1", &ViewState::SelectOutput, 0, -1, false},
      {"output 9", &ViewState::SelectOutput, 0, 8, false},
      {"output 1", &ViewState::SelectOutput, 0, 0, true},
      {"output 8", &ViewState::SelectOutput, 0, 7, true},
      {"input -1", &ViewState::SelectInput, 1, -1, false},
      {"input past off", &ViewState::SelectInput, 1, 7, false},
      {"input 0", &ViewState::SelectInput, 1, 0, true},
      {"input off", &ViewState::SelectInput, 1, 6, true},
      {"unit 0", &ViewState::SetDelayUnit, 2, 0, false},
      {"unit 4", &ViewState::SetDelayUnit, 2, 4, false},
      {"unit ms", &ViewState::SetDelayUnit, 2, 1, true},
      {"unit inch", &ViewState::SetDelayUnit, 2, 3, true},
  };
  for (const Case& c : cases) {
    ViewState v;
    v.SelectOutput(2);
    v.SelectInput(3);
    v.SetDelayUnit(2);
    std::array<int, 3> expected = All(v);
    if (c.bTaken) expected[c.nWhich] = c.nValue;
    EXPECT_EQ((v.*c.tell)(c.nValue), c.bTaken) << c.what;
    EXPECT_EQ(All(v), expected) << c.what;
  }
}

class SharedSelection : public ::testing::Test {
 protected:
  PanelServices m_svc;
};

// The strip's select key, the EQ editor and the page all read the one selection.
TEST_F(SharedSelection, TheOutputPickedOnTheStripIsTheOneTheEqEditorEdits) {
  // A band at 0 dB counts as bypassed: give band 3 a gain on every output.
  for (int n = 0; n < 8; ++n) m_svc.data.GetOutput(n)->GetBand(2)->SetGainIndex(250);
  COutputDlg page(m_svc.Services());
  page.show();
  QTest::mouseClick(page.Strip(3)->Control(2815), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(m_svc.view.CurrentOutput(), 3);
  ASSERT_FALSE(m_svc.data.GetOutput(3)->GetBand(2)->IsBypassed());
  page.EqEditor()->OnBandBypass(2);
  EXPECT_TRUE(m_svc.data.GetOutput(3)->GetBand(2)->IsBypassed());
  EXPECT_FALSE(m_svc.data.GetOutput(0)->GetBand(2)->IsBypassed());
}

// A unit key on one page is the unit the other page lights when it shows.
TEST_F(SharedSelection, TheLevelPageAndTheOutputPageShowOneDelayUnit) {
  COutputDlg output(m_svc.Services());
  CLevel_Delay_Dlg level(m_svc.Services());
  level.show();
  QTest::mouseClick(level.Control(2684), Qt::LeftButton);
  ASSERT_EQ(m_svc.view.DelayUnit(), 2);
  output.ShowPanel(1);
  for (int u = 0; u < 3; ++u)
    EXPECT_EQ(static_cast<CBitButton*>(output.Control(2683 + u))->IsToggled(), u == 1) << u;
}

}  // namespace
