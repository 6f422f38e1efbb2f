/*
 * Splits a byte stream into request frames one byte at a time, keeping its state between Feed
 * calls so that a frame may arrive in any number of pieces. Hunt looks for the sync word while
 * counting 43 11 pairs. Once synced, Gather reads the stated length, waits for the whole frame and
 * checks its end byte and XOR. Reset then returns to hunting.
 */
#include "tools/sim/SimReassembler.h"

namespace lumora::sim {
namespace {
constexpr std::uint32_t kSyncWord = 0x7D7D7DEE;
constexpr std::uint8_t kEnterA = 0x43;
constexpr std::uint8_t kEnterB = 0x11;
constexpr std::size_t kEnterLength = 64;
}  // namespace

std::vector<SimParsed> SimReassembler::Feed(std::span<const std::uint8_t> bytes) {
  std::vector<SimParsed> out;
  for (std::uint8_t by : bytes) {
    if (m_bSynced)
      Gather(by, out);
    else
      Hunt(by, out);
  }
  return out;
}

void SimReassembler::Reset() {
  m_nWindow = 0;
  m_nEnterRun = 0;
  m_bSynced = false;
  m_frame.clear();
  m_nExpected = 0;
}

void SimReassembler::Hunt(std::uint8_t by, std::vector<SimParsed>& out) {
  const std::uint8_t byWanted = (m_nEnterRun % 2 == 0) ? kEnterA : kEnterB;
  if (by == byWanted) {
    // After 64 matching bytes the pattern is reported and counting starts over, so 128 such bytes
    // give two reports.
    if (++m_nEnterRun == kEnterLength) {
      out.push_back({SimParseResult::EnterPattern, {}});
      m_nEnterRun = 0;
    }
  } else {
    // A stray 43 may open a new run: 43 11 43 43 leaves the run at 1.
    m_nEnterRun = (by == kEnterA) ? 1 : 0;
  }

  m_nWindow = (m_nWindow << 8) | by;
  if (m_nWindow == kSyncWord) {
    m_bSynced = true;
    m_nWindow = 0;
    m_nEnterRun = 0;
    m_frame.assign({kSync, kSync, kSync, kStart});
    m_nExpected = 0;
  }
}

void SimReassembler::Gather(std::uint8_t by, std::vector<SimParsed>& out) {
  m_frame.push_back(by);
  if (m_nExpected == 0) {
    if (m_frame.size() < kHeaderSize) return;
    // Payload length, little-endian in header bytes 12 and 13.
    const std::size_t n = m_frame[12] | (static_cast<std::size_t>(m_frame[13]) << 8);
    m_nExpected = n + kFrameOverhead;
    if (m_nExpected > kMaxFrameSize) {
      out.push_back({SimParseResult::Oversized, DecodeHeader()});
      Reset();
    }
    return;
  }
  if (m_frame.size() < m_nExpected) return;

  SimParsed parsed{SimParseResult::Frame, DecodeHeader()};
  parsed.frame.payload.assign(m_frame.begin() + kHeaderSize, m_frame.end() - 2);
  // The check covers everything after the four lead bytes up to the check byte. For a 20-byte
  // frame that is bytes 4 to 17, with the check at 18 and the end byte at 19.
  const std::uint8_t byCheck = XorBytes(std::span(m_frame).subspan(4, m_nExpected - 6));
  if (m_frame[m_nExpected - 1] != kEnd)
    parsed.result = SimParseResult::BadEnd;
  else if (m_frame[m_nExpected - 2] != byCheck)
    parsed.result = SimParseResult::BadCheck;
  out.push_back(std::move(parsed));
  Reset();
}

SimFrame SimReassembler::DecodeHeader() const {
  SimFrame f;
  f.byKind = m_frame[4];
  f.byDevice = m_frame[5];
  f.byPreset = m_frame[6];
  f.byType = m_frame[7];
  f.byCode = m_frame[8];
  f.byItem = m_frame[9];
  f.byLink = m_frame[10];
  f.byReserved = m_frame[11];
  return f;
}

}  // namespace lumora::sim
