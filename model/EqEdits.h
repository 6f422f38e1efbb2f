#pragma once
// Whole-EQ edits of a channel: an EQ copied or pasted onto an output, EQs reset flat, the EQs of
// left/right pairs shared. Each takes the send lock itself for the whole change (the caller may
// hold it too, as the link does to queue the frames in the same hold); none queues a frame.
#include <functional>
#include <vector>

class CKTV_Data;

namespace lumora::model {

// Output nTo (0..7) takes output nFrom's EQ. False (nothing changed) for an output outside 0..7.
bool CopyOutputEq(CKTV_Data& data, int nFrom, int nTo);
// As CopyOutputEq; a tweeter (by its role) keeps a high-pass: a paste that would switch it off
// leaves it at 12 dB/octave, so a paste never sends full range into a tweeter.
bool PasteOutputEq(CKTV_Data& data, int nFrom, int nTo);

// Every band of output nOutput flat at its third-octave frequency. False outside 0..7.
bool ResetOutputEq(CKTV_Data& data, int nOutput);
// Output nOutput and every other output of its link group reset flat; the outputs reset, nOutput
// first and the others in order (none for an output outside 0..7).
std::vector<int> ResetLinkedOutputEq(CKTV_Data& data, int nOutput);
// Every band of music input nInput (0..5) flat: the 15 low bands at the input's own frequencies,
// the others at the third-octave ones. False (nothing changed) for another input.
bool ResetInputEq(CKTV_Data& data, int nInput);

// The left/right pairs of g_LinkPairs linked (direction 0: each first output leads its second,
// 1: the other way round). A led output joins its leader's link group and takes its EQ through
// takeEq(leader, led), called right after the join so that what the caller queues there carries
// the group as it then stands; in the 31-band mode an output of 7..8 cannot share an EQ with one
// of 1..6, so it stays in a group of its own and takes nothing. False when no pair is valid.
bool LinkOutputPairs(int nDirection, const std::function<void(int nLeader, int nLed)>& takeEq);

}  // namespace lumora::model
