#pragma once
// What a speaker role sets on its output, and the roles taken over from the system block. Each
// operation takes the send lock itself for the whole change (the caller may hold it too), so the
// worker never sends half of one.
#include <array>
#include <cstdint>

class CKTV_Data;
class CKTV_OutData;

namespace lumora::model {

// Bytes of an output's input mix: high-level 1..6, Bluetooth L and R, AUX 1..6.
inline constexpr int kMixBytes = 14;
using InputMix = std::array<std::uint8_t, kMixBytes>;

// The input mix a speaker type 0..26 starts from: a left speaker hears the left sources, a right
// one the right, a centre speaker half of each; no role (and a type outside 1..26) hears nothing.
InputMix MixDefaults(int nType);

// Output nOutput (0..7) takes the mix defaults of nType into its image block and its setters
// (which mark what changed). A type outside 0..26 writes nothing and the output takes the mix
// its block holds. False for an output outside 0..7.
bool WriteMixDefaults(CKTV_Data& data, int nOutput, int nType);
// Every output takes the mix defaults of the role the role table gives it.
void WriteRoleMixDefaults(CKTV_Data& data);

// Output nOutput takes the role the role table gives it as its speaker type, its crossover set
// for that type. The output, or null outside 0..7.
CKTV_OutData* ApplyOutputRole(CKTV_Data& data, int nOutput);

// The roles of a system block just read from the device: a role two outputs claim stays with the
// first. Only the block's bytes change; the role table is the GUI thread's and follows in
// FollowSystemRoles. True when it corrected one: the device is to hear the roles again. The
// reply parser runs it on the I/O worker.
bool CorrectSystemRoles();
// Each output takes the role the system block gives it as its speaker type, its crossover kept:
// a block read carries a type byte of its own, read after the roles.
void ApplySystemRoles(CKTV_Data& data);
// After the system block was read: the outputs take its roles, the role table follows and the
// speaker map is unlocked. True when it unlocked it: the pages are to hear of it.
bool FollowSystemRoles(CKTV_Data& data);
// After a file load: the system block's roles adopted as AdoptOutputRoles does (an unknown role
// none, a duplicate none, the block rewritten) and taken by the outputs; the speaker map unlocked
// unless bKeepMapLock. True when it unlocked it.
bool AdoptSystemRoles(CKTV_Data& data, bool bKeepMapLock);

}  // namespace lumora::model
