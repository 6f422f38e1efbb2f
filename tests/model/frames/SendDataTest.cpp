/*
 * Checks that a send buffer starts empty and counted as written, hands out its bytes through a
 * cursor that stops at the end and restarts on a new buffer, and that its last-of-read and
 * last-of-write marks depend on the global link type.
 */
#include "model/frames/SendData.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/Globals.h"

namespace {

TEST(SendData, StartsEmptyAndTakesItsBuffer) {
  CSendData data;
  EXPECT_EQ(data.GetSize(), 0);
  EXPECT_TRUE(data.IsWritten());
  EXPECT_FALSE(data.IsNotify() || data.IsRejected() || data.GetEndsTransfer() ||
               data.IsProgressStep());
  EXPECT_EQ(data.GetTries() + data.GetProgressPos() + static_cast<int>(data.GetCode()), 0);

  data.SetBuffer({1, 2, 3, 4, 5});
  EXPECT_EQ(data.GetSize(), 5);
  std::array<std::uint8_t, 3> chunk{};
  // A three-byte chunk takes 1, 2, 3; the next call returns the remaining two bytes at the front
  // of the chunk, then 0 once the cursor is at the end.
  EXPECT_EQ(data.TakeBytes(chunk), 3u);
  EXPECT_EQ(chunk[2], 3);
  EXPECT_EQ(data.TakeBytes(chunk), 2u);
  EXPECT_EQ(chunk[0], 4);
  EXPECT_EQ(data.TakeBytes(chunk), 0u);
  EXPECT_EQ(data.GetSent(), 5) << "the cursor never passes the end";

  data.SetBuffer({9, 9});
  EXPECT_EQ(data.GetSent(), 0) << "a new buffer is written from its start";
}

TEST(SendData, LastOfTransferCountsWithALinkOrOnceFullyWritten) {
  struct Case {
    int linkType;
    int taken;  // bytes of the 10-byte frame already written
    bool flag, done;
  };
  // With a nonzero link type a set mark counts as done at once; with link type 0 it counts only
  // after all 10 bytes are taken, so 9 is not enough.
  for (const Case c : {Case{1, 0, true, true}, Case{2, 3, true, true}, Case{1, 10, false, false},
                       Case{0, 0, true, false}, Case{0, 9, true, false}, Case{0, 10, true, true},
                       Case{0, 10, false, false}}) {
    g_nLinkType = c.linkType;
    CSendData data;
    data.SetBuffer(std::vector<std::uint8_t>(10, 1));
    std::vector<std::uint8_t> sink(static_cast<std::size_t>(c.taken));
    data.TakeBytes(sink);
    data.SetLastOfRead(c.flag);
    EXPECT_EQ(data.IsLastReadDone(), c.done) << c.linkType << "/" << c.taken;
    EXPECT_FALSE(data.IsLastWriteDone());
    // Clears the read mark before the write mark is set, so each mark is checked on its own.
    data.SetLastOfRead(false);
    data.SetLastOfWrite(c.flag);
    EXPECT_EQ(data.IsLastWriteDone(), c.done) << c.linkType << "/" << c.taken;
    EXPECT_FALSE(data.IsLastReadDone());
  }
}

}  // namespace
