// Arbitrary bytes, cut into arbitrary pieces, through the simulator's reassembler and on into the
// device: nothing may read or write out of bounds, and every frame found must encode back to a
// frame that is found again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tools/sim/SimDelivery.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimReassembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora::sim;
  if (size == 0) return 0;
  // The first byte sets the piece length, as a transport would cut the stream.
  const std::size_t nPiece = 1 + data[0] % 80;
  std::span<const std::uint8_t> rest(data + 1, size - 1);

  SimDevice device;
  SimReassembler reassembler;
  while (!rest.empty()) {
    const std::size_t n = std::min(nPiece, rest.size());
    for (const SimParsed& parsed : reassembler.Feed(rest.first(n))) {
      if (parsed.result == SimParseResult::Frame) {
        if (parsed.frame.payload.size() + kFrameOverhead > kMaxFrameSize) std::abort();
        SimReassembler again;
        const auto round = again.Feed(EncodeFrame(parsed.frame));
        if (round.size() != 1 || round[0].result != SimParseResult::Frame ||
            !(round[0].frame == parsed.frame))
          std::abort();
      }
      PlanDelivery(device.Receive(parsed, SimTransport::Direct), 0);
    }
    rest = rest.subspan(n);
  }
  return 0;
}
