// Cuts a queued frame into USB output reports: 65 bytes, byte 0 the report id 0, bytes 1..64 the
// next frame bytes, the rest zero.
#pragma once

#include <array>
#include <cstdint>

#include "model/frames/SendData.h"

inline constexpr int kUsbReportSize = 65;
inline constexpr int kUsbReportData = kUsbReportSize - 1;
using UsbReport = std::array<std::uint8_t, kUsbReportSize>;

// The output report the USB writer sends; only the I/O worker writes it, one frame at a time.
extern UsbReport g_byUsbOut;

// Fills report with the next bytes of the frame from its send cursor and advances the cursor.
// Returns false, report untouched, once every byte has been written.
bool FillUsbReport(CSendData& data, UsbReport& report);
