// Arbitrary reply bytes, cut into arbitrary pieces, through the reply parser with one frame of
// each kind waiting at the head: nothing may read or write out of bounds, the queue never grows,
// and the status values stay bytes.
//
// Input: [piece length] [head: kind in bits 0..2, bit 7 handshake wait] [arg a] [arg b] stream...
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include <QLoggingCategory>

#include "link/KTVCommand.h"
#include "link/LinkGlobals.h"
#include "model/Globals.h"
#include "model/frames/DeviceFrame.h"

namespace {
struct NullView : LinkView {
  void Report(lumora::link::LinkReport, int) override {}
};

std::unique_ptr<CSendData> Head(std::uint8_t kind, std::uint8_t a, std::uint8_t b) {
  switch (kind & 7) {
    case 1:
      return BuildRequestFrame(b % 7, (a & 1) ? 4 : 3, a % 6, (a & 0x80) != 0);
    case 2:
      return BuildSystemRequestFrame(a, b % 7);
    case 3: {
      auto p = BuildType9Frame(65, 0);
      if (p) p->SetNotify(true);
      return p;
    }
    case 4: {
      auto p = lumora::model::MakeFrame({.type = 0x0F}, std::vector<std::uint8_t>(8, 0));
      p->SetCode(a);
      p->SetProgressPos(b);
      return p;
    }
    default:
      return BuildItemFrame(4, a % 8, b % 37);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The link's trace lines (a dropped frame, say) would be written for most inputs and slow the
  // fuzzer down to the speed of the terminal.
  [[maybe_unused]] static const bool bQuiet = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("lumora.*=false"));
    return true;
  }();
  if (size < 4) return 0;
  lumora::model::ResetGlobals();
  const std::size_t nPiece = 1 + data[0] % 80;
  g_bHandshakeWait = (data[1] & 0x80) != 0;
  g_bFirmwareHasMcu = (data[1] & 0x40) != 0;
  NullView view;
  CKTVCommand cmd;
  cmd.SetOwner(&view);
  cmd.QueueCommand(Head(data[1], data[2], data[3]));
  cmd.QueueCommand(BuildItemFrame(4, 0, 0));
  const int nQueued = cmd.GetQueueCount();

  std::span<const std::uint8_t> rest(data + 4, size - 4);
  bool bUsb = false;
  while (!rest.empty()) {
    const std::size_t n = std::min(nPiece, rest.size());
    if (bUsb) {
      // A USB report: the report id, then up to 64 bytes, zero-filled.
      std::uint8_t report[65] = {};
      for (std::size_t i = 0; i < n && i < 64; ++i) report[1 + i] = rest[i];
      cmd.OnUsbReport(report);
    } else {
      cmd.OnNetworkBytes(rest.first(n));
    }
    bUsb = !bUsb;
    rest = rest.subspan(n);
    if (cmd.GetQueueCount() > nQueued) std::abort();
  }
  for (const auto& v : g_nRxSystem)
    if (v < 0 || v > 255) std::abort();
  return 0;
}
