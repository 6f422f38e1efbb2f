/*
 * Checks the band-column geometry that the input and output pages share, and the id lookups into
 * their layout tables. The first test walks every band and row of each page and compares each
 * rectangle with its neighbours. The second probes known ids, then ids that no table has, which
 * must give a null row and a null rectangle.
 */
#include "panels/PageLayout.h"

#include <gtest/gtest.h>

#include "panels/input/InputLayout.h"
#include "panels/output/OutputLayout.h"

namespace in = lumora::panels::input;
using lumora::panels::BandColumns;
using lumora::panels::BandRow;

namespace {

// Carries the page's name for SCOPED_TRACE and pairs its columns with its band count, so one loop
// checks both pages.
struct Page {
  const char* pszName;
  const BandColumns& columns;
  int nBands;
};

// Both pages' columns: rows stack top to bottom, an edit's spin stands right against it,
// neighbouring columns stay apart, and the GEQ layout raises the fader to the Q row.
TEST(PageLayout, BandColumnsOfBothPagesStackRepeatAndRise) {
  const Page pages[] = {
      {"input", in::InputBandColumns(), in::kPageBands},
      {"output", lumora::panels::OutputBandColumns(), lumora::panels::kOutputBands}};
  for (const Page& p : pages) {
    SCOPED_TRACE(p.pszName);
    const BandColumns& c = p.columns;
    for (int n = 0; n < p.nBands; ++n) {
      SCOPED_TRACE(n);
      // Starts at 1 so each row is compared with the one above it: row r-1 must end strictly above
      // the top of row r.
      for (int r = 1; r < lumora::panels::kBandRows; ++r)
        EXPECT_LT(c.Rect(static_cast<BandRow>(r - 1), n).bottom(),
                  c.Rect(static_cast<BandRow>(r), n).top());
      for (BandRow row : {BandRow::kFreq, BandRow::kQ, BandRow::kGain}) {
        const QRect edit = c.Rect(row, n), spin = c.SpinRect(row, n);
        // QRect::right() is left + width - 1, so right() + 1 puts the spin flush against the edit,
        // with no gap and no overlap.
        EXPECT_EQ(spin.left(), edit.right() + 1);
        EXPECT_EQ(spin.top(), edit.top());
        EXPECT_EQ(spin.height(), edit.height());
      }
      // The last band has no right neighbour, so the spacing check runs only up to nBands - 1.
      if (n + 1 < p.nBands) {
        for (int r = 0; r < lumora::panels::kBandRows; ++r)
          EXPECT_LT(c.Rect(static_cast<BandRow>(r), n).right(),
                    c.Rect(static_cast<BandRow>(r), n + 1).left());
      }
      // In the GEQ layout the gain edit and its spin take the frequency row's rectangles.
      EXPECT_EQ(c.GeqGainRect(n), c.Rect(BandRow::kFreq, n));
      EXPECT_EQ(c.GeqGainSpinRect(n), c.SpinRect(BandRow::kFreq, n));
      const QRect fader = c.Rect(BandRow::kFader, n), raised = c.GeqFaderRect(n);
      EXPECT_EQ(raised.top(), c.Rect(BandRow::kQ, n).top());
      EXPECT_EQ(raised.left(), fader.left());
      EXPECT_EQ(raised.size(), fader.size());
    }
  }
}

TEST(PageLayout, LookupByIdFindsTheRowOrNothing) {
  ASSERT_NE(in::FindItem(3952), nullptr);
  EXPECT_EQ(in::FindItem(3952)->kind, in::ItemKind::kGraph);
  EXPECT_EQ(in::ItemRect(3967), in::FindItem(3967)->rc);
  ASSERT_NE(lumora::panels::FindItem(1004), nullptr);
  EXPECT_EQ(lumora::panels::ItemRect(1004), lumora::panels::FindItem(1004)->rc);
  ASSERT_NE(in::FindConnector(2714), nullptr);
  EXPECT_EQ(in::FindConnector(2714)->nInput, 4);
  // Ids no table has: no row and an empty rectangle, which a caller can test.
  for (int nId : {-1, 1, 9999}) {
    EXPECT_EQ(in::FindItem(nId), nullptr) << nId;
    EXPECT_TRUE(in::ItemRect(nId).isNull()) << nId;
    EXPECT_EQ(lumora::panels::FindItem(nId), nullptr) << nId;
    EXPECT_TRUE(lumora::panels::ItemRect(nId).isNull()) << nId;
    EXPECT_EQ(in::FindConnector(nId), nullptr) << nId;
  }
}

}  // namespace
