#pragma once
// The link-group rule: an edit of one output is repeated on the other outputs of its link
// group. EQ and crossover values are copied as they are (each member keeps its own high-pass at
// or below its own low-pass); level and delay move by the same change, clipped to each member's
// range. Members are visited 0..7.
//
// Threads: GUI thread. Every operation edits the output and its group under one hold of the send
// lock, so the I/O worker never sends half a group edit, and then, with the lock free, announces
// ModelEvent::kOutputEdited (nIndex: the edited output) carrying the sender it was made for, so
// that page can leave its own echo alone.
#include <vector>

class CKTV_Data;
class CKTV_OutData;

namespace lumora {
class ModelEvents;
}

namespace lumora::model {

inline constexpr int kOutputLevelMax = 600, kOutputDelayMax = 354;
// The crossover slope choice after the four slopes: the filter is off.
inline constexpr int kCrossoverOff = 4;
// Where an output's crossover stands while it is off: the end of its range.
inline constexpr int kHighPassOffHz = 20, kLowPassOffHz = 20000;

// The other outputs of nOutput's link group, 0..7 in order; empty for an index outside 0..7.
std::vector<int> LinkedOutputs(int nOutput);
// nOutput and the other outputs of its group, 0..7 in order; empty for an index outside 0..7.
std::vector<int> LinkGroupOf(int nOutput);
// A member's value after the edited output went from nOld to nNew, kept within nMin..nMax.
int ShiftClipped(int nValue, int nOld, int nNew, int nMin, int nMax);

class OutputGroupEdits {
 public:
  // pSender: the page the edits are made for; every notice carries it.
  OutputGroupEdits(CKTV_Data& data, ModelEvents& events, const void* pSender);

  // ---- EQ bands (0..30). Each sets the value on the output and on the same band of every
  // member; a value the output already holds changes nothing and announces nothing (false).
  bool SetBandFrequency(int nOutput, int nBand, int nHz);
  bool SetBandBandwidth(int nOutput, int nBand, int nIndex);
  bool SetBandGain(int nOutput, int nBand, int nCode);
  // Peak, low shelf or high shelf (the filter's types 0..2).
  bool SetBandShape(int nOutput, int nBand, int nShape);
  bool SetShelfSlope(int nOutput, int nBand, int nSlope);
  // The band asked bypassed or not; the members take what the output's band then is (a band at
  // 0.0 dB stays bypassed).
  void SetBandBypass(int nOutput, int nBand, bool bBypass);
  // A band dragged on the graph (the graph set the output's own band): its frequency, bandwidth
  // and gain go to the members, each setter only where a member differs.
  void CopyBandToGroup(int nOutput, int nBand);
  // Every filter of the output and of every member bypassed, or restored to its own state
  // (the page asks first and calls this only on Yes).
  void SetGroupAllBypass(int nOutput, bool bBypass);

  // ---- Crossovers (bHigh: the high-pass, else the low-pass).
  bool SetCrossoverType(int nOutput, bool bHigh, int nType);
  // A slope 0..3, or kCrossoverOff: the whole group's filter then moves to the end of its range,
  // keeps its slope and is shown as off; a slope turns it back on where it stands.
  void SetCrossoverSlope(int nOutput, bool bHigh, int nSlope);
  // Returns the frequency the output holds afterwards: a high-pass never passes the output's
  // low-pass, nor a low-pass its high-pass; each member keeps its own apart as well.
  int SetCrossoverFrequency(int nOutput, bool bHigh, int nHz);
  // A crossover handle dragged on the graph (the graph set the output's own): the frequency
  // goes to the members, kept apart from their other crossover.
  void CopyCrossoverToGroup(int nOutput, bool bHigh);

  // ---- Level (0..600) and delay (0..354 steps): the output takes the value (a level change
  // also switches it on), each member moves by the same change within its range.
  bool SetLevel(int nOutput, int nLevel);
  bool SetDelay(int nOutput, int nDelay);

 private:
  CKTV_OutData* Output(int nOutput) const;
  void Announce(int nOutput);
  // Announces when bEdited; returns it.
  bool Announced(int nOutput, bool bEdited);

  CKTV_Data& m_data;
  ModelEvents& m_events;
  const void* m_pSender;
};

}  // namespace lumora::model
