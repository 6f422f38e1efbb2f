#pragma once
// How an edit of one output reaches the other outputs of its link group, for every editor of
// the output page (band and crossover editors, strips, speaker map): EQ and crossover values
// are copied as they are; level and delay move by the same change, clipped to each output's
// range. Outputs are visited 0..7, the edited one skipped.
#include <functional>
#include <vector>

class CKTV_Data;
class CKTV_OutData;

namespace lumora::panels {

inline constexpr int kLevelMax = 600, kDelayMax = 354;

// The other outputs of nOutput's link group, 0..7 in order; empty for an index outside 0..7.
std::vector<int> LinkedOutputs(int nOutput);
// The same value: fn on every other output of the group.
void ForEachLinkedOutput(const CKTV_Data& data, int nOutput,
                         const std::function<void(CKTV_OutData&)>& fn);
// A member's value after the edited output went from nOld to nNew.
int ShiftClipped(int nValue, int nOld, int nNew, int nMin, int nMax);
// The same change of level (0..600) or delay (0..354) on every other output of the group.
void PassLevelChange(const CKTV_Data& data, int nOutput, int nOld, int nNew);
void PassDelayChange(const CKTV_Data& data, int nOutput, int nOld, int nNew);

}  // namespace lumora::panels
