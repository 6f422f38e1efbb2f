#pragma once
// What Bypass All would leave, asked before anything changes: a page puts its question first and
// changes the model only on Yes (a No must leave the model, the graph and the processor alone).
// A bypass leaves every filter bypassed; a restore gives each filter back the mute it had before
// the bypass, so it still leaves all of them bypassed when every band sits at 0.0 dB.

class CKTV_OutData;
class CMusic_InData;

namespace lumora::model {

// Whether CKTV_OutData::SetAllBandsBypass(false) would leave every filter bypassed.
bool AllBypassedOnRestore(const CKTV_OutData& out);
// Whether CMusic_InData::SetAllBandsBypass(false) would leave bands 0..30 all bypassed.
bool AllBypassedOnRestore(const CMusic_InData& in);

}  // namespace lumora::model
