/*
 * Fills 65-byte output reports from a frame, with report id zero.
 */
#include "link/UsbReport.h"

#include <span>

UsbReport g_byUsbOut{};

bool FillUsbReport(CSendData& data, UsbReport& report) {
  if (data.IsWritten()) return false;
  report.fill(0);
  data.TakeBytes(std::span(report).subspan(1));
  return true;
}
