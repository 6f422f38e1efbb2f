// The mixer-source rows: which sources an input may take per variant, and the fall-back to OFF.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InputSourceTable.h"
#include "model/SystemItems.h"
#include "model/SystemValues.h"

namespace {

// Each case starts a fresh table at nCurrentBefore, selects the row for one input and variant, and
// checks the return value, all seven enable flags and the source left selected. The return is 1
// when the current source is enabled in the new row and 0 when it falls back to slot 6. For
// example, input 3 variant 0 enables slot 4, so source 4 stays and the call returns 1. Input 3
// variant 2 disables slot 4, so the call returns 0 and nCurrent becomes 6.
TEST(InputSourceTable, SelectSourceRowCopiesTheRowAndFallsBackToOff) {
  // The enable array holds one flag per source slot in menu order; every listed row enables slot
  // 6.
  struct Case {
    int nInput, nVariant, nCurrentBefore;
    bool enable[7];
    int nResult, nCurrentAfter;
  } cases[] = {
      // S/PDIF selected: the digital source is never offered; OFF always is.
      {0, 0, 0, {0, 1, 1, 1, 1, 1, 1}, 0, 6},
      {0, 1, 6, {0, 1, 1, 1, 1, 0, 1}, 1, 6},
      {0, 2, 1, {0, 1, 1, 1, 0, 0, 1}, 1, 1},
      {3, 0, 4, {1, 1, 0, 0, 1, 1, 1}, 1, 4},
      {3, 2, 4, {1, 0, 0, 0, 0, 0, 1}, 0, 6},
      {4, 1, 3, {1, 0, 1, 1, 0, 0, 1}, 1, 3},
      {5, 0, 5, {1, 0, 1, 1, 1, 0, 1}, 0, 6},
      // A source outside the menu never stays.
      {1, 0, 9, {1, 0, 1, 1, 0, 0, 1}, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.nInput << " variant " << c.nVariant);
    CInputSourceTable t;
    t.Init();
    t.nCurrent = c.nCurrentBefore;
    EXPECT_EQ(t.SelectSourceRow(c.nInput, c.nVariant), c.nResult);
    // Compares the whole enable row against the case, so a stale flag from Init would fail here
    // too.
    EXPECT_TRUE(std::equal(std::begin(t.bEnable), std::end(t.bEnable), std::begin(c.enable)));
    EXPECT_EQ(t.nCurrent, c.nCurrentAfter);
  }
}

// For a pair without a row, SelectSourceRow keeps the flags of the previous row and only tests
// nCurrent against them. The pairs cover a negative input and variant 7.
TEST(InputSourceTable, InputsWithoutARowKeepTheFlagsAndOnlyCheckTheSource) {
  // Variant 1 has no row for input 5, variant 2 none for 4 and 5, and none has one for 6.
  const int rowless[][2] = {{5, 1}, {4, 2}, {5, 2}, {6, 0}, {6, 1}, {-1, 0}, {3, 7}};
  for (const auto& r : rowless) {
    CInputSourceTable t;
    t.Init();
    // Loads a known row first, so "unchanged" means these flags and not what Init leaves.
    t.SelectSourceRow(2, 0);  // 1 1 0 0 1 1 1
    bool before[7];
    std::copy(std::begin(t.bEnable), std::end(t.bEnable), before);
    t.nCurrent = 1;
    // Source 1 is enabled in the kept row, so it stays. Source 2 is disabled there, so the next
    // call falls back to OFF.
    EXPECT_EQ(t.SelectSourceRow(r[0], r[1]), 1) << r[0] << "/" << r[1];
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(t.bEnable)));
    t.nCurrent = 2;
    EXPECT_EQ(t.SelectSourceRow(r[0], r[1]), 0);
    EXPECT_EQ(t.nCurrent, CInputSourceTable::kSourceOff);
  }
}

// Writing 0 over 3 reports a change; writing 0 again reports none. The flag is carried by exactly
// one device item.
TEST(SystemValues, TheSystemFlagIsSystemDataByteFourCarriedByItemFive) {
  using lumora::model::SystemValue;
  g_DevSys.system_data[DeviceSystemBlock::kSourceSwitched] = 3;
  EXPECT_EQ(lumora::model::ReadSystemValue(SystemValue::kSystemFlag), 3);
  EXPECT_TRUE(lumora::model::WriteSystemValue(SystemValue::kSystemFlag, 0));
  EXPECT_FALSE(lumora::model::WriteSystemValue(SystemValue::kSystemFlag, 0));
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kSourceSwitched], 0);
  const auto items = lumora::model::ItemsOf(SystemValue::kSystemFlag);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0], lumora::kItemSystemData);
  EXPECT_FALSE(lumora::model::QueuesUnchanged(SystemValue::kSystemFlag));
}

}  // namespace
