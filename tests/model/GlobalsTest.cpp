/*
 * Checks three parts of the model globals: the test-support listener that puts every global back
 * to its start value, the per-link resets of the link-state array, and the fixed colour constants.
 * The first test changes one global of each kind, then calls the listener's start hook itself and
 * reads the start values back. The link-state test sets every entry to 1 before each reset so that
 * a cleared entry can be told apart from one left alone.
 */
#include "model/Globals.h"

#include <gtest/gtest.h>

#include "model/Prompts.h"
#include "tests/support/TestSupport.h"

// The test support gives every test the start values, whatever the test before it left: here
// the listener it registers runs on values a test changed.
TEST(Globals, EveryTestStartsFromTheStartValues) {
  g_bOnline = true;
  g_nLinkState[4] = 7;
  g_nCurPage = 2;
  g_strDeviceIp = "127.0.0.1";
  g_nDevicePort = 18899;
  g_strLockPassword = "123456";
  g_bShowOtherCurves = false;
  g_bBulkQueued = true;
  g_nWorkMode = 0;
  g_byDeviceId = 9;
  struct Silent : ModelPrompts {
    void ShowMessage(const std::string&) override {}
  } prompts;
  g_pModelPrompts = &prompts;

  // The hook is called with the running test's info, so its resets are visible later in this same
  // test.
  lumora::test::CleanGlobalsListener().OnTestStart(
      *::testing::UnitTest::GetInstance()->current_test_info());

  EXPECT_FALSE(g_bOnline);
  EXPECT_EQ(g_nLinkState[4], 0);
  EXPECT_EQ(g_nCurPage, 1);
  EXPECT_EQ(g_strDeviceIp, lumora::model::kDefaultDeviceIp);
  EXPECT_EQ(g_nDevicePort, 8899);
  EXPECT_TRUE(g_strLockPassword.empty());
  EXPECT_TRUE(g_bShowOtherCurves);
  EXPECT_FALSE(g_bBulkQueued);
  EXPECT_EQ(g_nWorkMode, 1);
  EXPECT_EQ(g_byDeviceId, 1);
  EXPECT_EQ(g_pModelPrompts, nullptr);
}

TEST(Globals, LinkStateResetsByLink) {
  for (auto& w : g_nLinkState) w = 1;
  // The USB reset clears index 2 and leaves index 3; the network reset clears index 5.
  ResetUsbLinkState();
  EXPECT_EQ(g_nLinkState[2], 0);
  EXPECT_EQ(g_nLinkState[3], 1);
  ResetNetLinkState();
  EXPECT_EQ(g_nLinkState[5], 0);
  for (auto& w : g_nLinkState) w = 1;
  ResetLinkStates();
  for (auto& w : g_nLinkState) EXPECT_EQ(w, 0);
}

TEST(Globals, ColoursAreArgb) {
  EXPECT_EQ(g_clrOut1, 0xFFFF0000u);
  EXPECT_EQ(g_clrOut8, 0xFF0000FFu);
  EXPECT_EQ(g_clrEffect, 0xDCFF0000u);
  EXPECT_EQ(g_clrMic1, 0xFFFF8033u);
}
