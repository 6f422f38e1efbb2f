/*
 * Checks how FillUsbReport cuts a send frame into reports of 65 bytes. Byte 0 is the report id, 0.
 * Up to 64 frame bytes follow, and every unused byte is zeroed. It returns false once the frame is
 * fully written, and leaves the report as it was. RewindCursor makes the frame go out again from
 * its first byte.
 */
#include "link/UsbReport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/frames/SendData.h"

namespace {

std::vector<std::uint8_t> Numbered(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + 1);  // never 0
  return v;
}

// Every report the cutter gives for a frame of this length.
std::vector<UsbReport> Cut(std::size_t length) {
  CSendData data;
  data.SetBuffer(Numbered(length));
  std::vector<UsbReport> reports;
  UsbReport report;
  // The 0xCC fill proves the cutter zeroes the padding itself instead of inheriting zeros.
  report.fill(0xCC);
  while (FillUsbReport(data, report)) reports.push_back(report);
  return reports;
}

TEST(UsbReport, FramesBecomeZeroFilledReportsWithReportIdZero) {
  struct Case {
    std::size_t length, reports, lastData;  // frame bytes in the last report
  };
  // 312 = 4 × 64 + 56 gives five reports, the last holding 56 bytes; 65 gives one full report and
  // then 1 byte.
  for (const Case c : {Case{24, 1, 24}, Case{64, 1, 64}, Case{65, 2, 1}, Case{312, 5, 56}}) {
    const std::vector<UsbReport> reports = Cut(c.length);
    ASSERT_EQ(reports.size(), c.reports) << c.length;
    const std::vector<std::uint8_t> frame = Numbered(c.length);
    std::size_t at = 0;
    for (std::size_t r = 0; r < reports.size(); ++r) {
      EXPECT_EQ(reports[r][0], 0) << "report id";
      const std::size_t used = r + 1 < reports.size() ? 64 : c.lastData;
      for (std::size_t i = 0; i < used; ++i) EXPECT_EQ(reports[r][1 + i], frame[at++]);
      for (std::size_t i = 1 + used; i < 65; ++i)
        EXPECT_EQ(reports[r][i], 0) << c.length << " report " << r << " byte " << i;
    }
    EXPECT_EQ(at, c.length);
  }
}

TEST(UsbReport, AWrittenFrameLeavesTheReportAloneUntilRewound) {
  CSendData data;
  data.SetBuffer(Numbered(30));
  UsbReport report{};
  ASSERT_TRUE(FillUsbReport(data, report));
  EXPECT_EQ(data.GetSent(), 30);
  report.fill(0x55);
  // GetSent already equals the length, so nothing is written and 0x55 survives.
  EXPECT_FALSE(FillUsbReport(data, report));
  EXPECT_EQ(report[1], 0x55);

  data.RewindCursor();
  ASSERT_TRUE(FillUsbReport(data, report));
  EXPECT_EQ(report[1], 1) << "written again from the first byte";
}

TEST(UsbReport, AnEmptyFrameFillsNoReport) {
  CSendData data;
  UsbReport report{};
  EXPECT_FALSE(FillUsbReport(data, report));
}

}  // namespace
