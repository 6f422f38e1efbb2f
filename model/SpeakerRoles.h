// Speaker roles: which speaker of the car each output drives, the table of role states that
// keeps a role on one output and lets roles exclude one another, and the left/right pairs of
// outputs from which link groups are built. Free functions on one program-wide table, GUI thread
// only, no lock: the I/O worker never touches it (it corrects the device's role bytes, and the
// GUI thread's handler brings the table into line, TakeDeviceRoles).
#pragma once

#include <array>
#include <cstdint>

// Role codes: 0 none; front left 1..6 (tweeter, midrange, woofer, mid-tweeter, mid-woofer, full);
// front right 7..12; rear left 13..15 (tweeter, woofer, full); rear right 16..18; centre 19..21;
// subwoofer left 22, right 23, mono 24. 25 and 26 have texts and pair with each other only.
enum SpeakerRole : int {
  kRoleNone = 0,
  kRoleFrontLeftTweeter = 1,
  kRoleFrontLeftWoofer = 3,
  kRoleFrontLeftFull = 6,
  kRoleFrontRightTweeter = 7,
  kRoleFrontRightWoofer = 9,
  kRoleFrontRightFull = 12,
  kRoleRearLeftTweeter = 13,
  kRoleRearLeftFull = 15,
  kRoleRearRightTweeter = 16,
  kRoleRearRightFull = 18,
  kRoleCentreTweeter = 19,
  kRoleSubLeft = 22,
  kRoleSubRight = 23,
  kRoleSub = 24,
  kRoleFrontSub = 25,
  kRoleRearSub = 26,
};
inline constexpr int kMaxTableRole = 24;  // roles with a state and rules
inline constexpr int kRoleTexts = 27;     // roles 0..26 have texts

// States of a role.
inline constexpr std::uint8_t kRoleExcluded = 1;  // not allowed: excluded by a taken role
inline constexpr std::uint8_t kRoleTaken = 2;     // taken by an output
inline constexpr std::uint8_t kRoleFree = 3;

// Role table: [0] state of none, [1..24] state of each role, [25] unused, [26..33] role of outputs
// 1..8. Written on the GUI thread; pages read an output's role through OutputRole and change it
// through SetOutputRole.
inline constexpr int kRoleStateSize = 34;
inline constexpr int kRoleOfOutput = 26;
extern std::uint8_t g_byRoleState[kRoleStateSize];
// The default speaker map: a copy of the table as InitData left it (GUI thread).
extern std::uint8_t g_byRoleStateDefault[kRoleStateSize];

// Role texts, English and Chinese (UTF-8), indexed by role 0..26; the string resources
// IDS_ROLE_EN + role and IDS_ROLE_CN + role.
inline constexpr int IDS_ROLE_EN = 6200;
inline constexpr int IDS_ROLE_CN = 6300;
extern const char* const g_strRoleEn[kRoleTexts];
extern const char* const g_strRoleCn[kRoleTexts];
// Text of a role in the user-interface language; empty for a number outside 0..26.
const char* RoleText(int nRole, bool bChinese);

struct OutPair {
  int nFirst;   // output 0..7
  int nSecond;  // output 0..7
  bool bValid;
};
inline constexpr int kPairCount = 4;
// Left/right pairs by role, and the same ordered left first for linking (GUI thread).
extern OutPair g_RolePairs[kPairCount];
extern OutPair g_LinkPairs[kPairCount];

using RoleStates = std::array<std::uint8_t, kRoleStateSize>;

// The role of output nOutput (0..7) as the table holds it.
int OutputRole(int nOutput);
// The role output nOutput (0..7) has in the default speaker map.
int DefaultOutputRole(int nOutput);
// Gives output nOutput (0..7) the role in the table and in the system image's role byte (under
// the send lock), as one edit; the role rules are the caller's (TakeRole, ReleaseRole).
void SetOutputRole(int nOutput, int nRole);
// The table as it would stand if output nOutput had no role, with the output's own entry showing
// its role: what a role menu of that output offers. The output's role is released and taken
// again on the table itself, as choosing it afresh would.
RoleStates RoleStatesWithoutOutput(int nOutput);
// The table follows the roles the device reported (roles[0..7], already rid of duplicates):
// every state reset, each output's role set, the take rules applied.
void TakeDeviceRoles(const std::uint8_t* roles);

// Sets all 34 bytes to free, the output roles included.
void ResetRoleStates();
// Applies the take rule of each output's role in order; a role above 24 is skipped.
void RecalcRoleStates();
// Applies the take or release rule of nRole's family. Neither writes the output's role byte.
// A role outside 0..24 is refused: nothing changes and false comes back.
bool TakeRole(int nRole, int nOutput);
bool ReleaseRole(int nRole, int nOutput);
// For outputs 1..7 in order, every later output with the same non-zero role gets role 0;
// true if any role changed. The second form works on eight role bytes of the caller's.
bool RemoveDuplicateRoles();
bool RemoveDuplicateRoles(std::uint8_t* roles);
// Makes roles[0..7] the outputs' roles: a number outside 0..26 is none, a role two outputs claim
// stays with the first, and the role states follow. roles[] is rewritten to what the outputs
// now hold; true if any entry changed.
bool AdoptOutputRoles(std::uint8_t* roles);
bool AnyOutputHasRole();
// The tweeter roles (front left and right, rear left and right, centre).
bool IsTweeterRole(int nRole);
// Fills g_RolePairs from the outputs' roles; true if any pair is valid.
bool BuildLinkPairs();
// Fills g_LinkPairs (25 and 26 also pair), the left-role output first; true if any is valid.
bool BuildOrderedLinkPairs();

// The rules of each family, as TakeRole and ReleaseRole apply them.
void TakeNoRole();
void ReleaseNoRole(int nOutput);
void TakeFrontLeftRole(int nRole);
void TakeFrontRightRole(int nRole);
void ReleaseFrontLeftRole(int nRole);
void ReleaseFrontRightRole(int nRole);
void TakeRearLeftRole(int nRole);
void TakeRearRightRole(int nRole);
void ReleaseRearLeftRole(int nRole);
void ReleaseRearRightRole(int nRole);
void TakeCentreRole(int nRole);
void ReleaseCentreRole(int nRole);
void TakeSubRole(int nRole);
void ReleaseSubRole(int nRole);
void MirrorFrontLeftToRight();
void MirrorFrontRightToLeft();
void MirrorRearLeftToRight();
void MirrorRearRightToLeft();
