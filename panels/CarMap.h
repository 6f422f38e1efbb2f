#pragma once
// One picture of the car for the output page's speaker map and the level and delay page: which
// position button and which delay field each speaker role has, which speaker group a role's
// delay is linked in, where the two centre buttons stand, and the linked delay step in the
// current unit. Qt-free, so the tests read the tables without a window.
#include <array>
#include <vector>

struct SpeakerGroups;

namespace lumora::panels {

inline constexpr int kCarRoles = 27;  // roles 0..26
inline constexpr int kCarOutputs = 8;
inline constexpr int kDelayFields = 15;
// Delay field k is edit 6000 + k with spin 6020 + k; the level page's position buttons are
// 6040..6063, the output page's 4600..4624, the speaker-group links 6800..6811.
inline constexpr int kDelayEditBase = 6000, kDelaySpinBase = 6020, kDelaySpinButtonBase = 5980;
inline constexpr int kLevelPositionFirst = 6040, kLevelPositionLast = 6063;
inline constexpr int kMapPositionFirst = 4600, kMapPositionLast = 4624;
inline constexpr int kGroupLinkFirst = 6800, kGroupLinkLast = 6811;
inline constexpr int kCentreWooferButton = 4600, kCentreTweeterButton = 4601;
inline constexpr int kDelayStepMax = 354;

// Where a role sits: the output page's position button, the delay field (0..14, -1 for none) and
// the level page's position button (-1 for none). Role 0 and codes outside 0..26 sit nowhere.
struct RolePlace {
  int nMapButton = -1;
  int nDelayField = -1;
  int nLevelButton = -1;
};
RolePlace PlaceOfRole(int nRole);
// The first role whose output-page button is nButton; -1 for none (4623 is role 24's).
int RoleOfMapButton(int nButton);

// Speaker groups whose delays may be linked.
enum class CarGroup { kNone, kCentre, kFrontLeft, kFrontRight, kRearLeft, kRearRight, kSubs };
CarGroup GroupOfRole(int nRole);
// The group's linked flag (-1 hidden, 0 shown, 1 linked) and its outputs, as g_SpeakerGroups
// holds them; kNone has neither.
int GroupFlag(const SpeakerGroups& g, CarGroup group);
void SetGroupFlag(SpeakerGroups& g, CarGroup group, int nFlag);
std::vector<int> GroupOutputs(const SpeakerGroups& g, CarGroup group);
// The group code of a front side (1..4), 0 for the other groups.
int GroupCode(const SpeakerGroups& g, CarGroup group);
// The link button a group shows: for a front side the one of its group code (code 4 or an
// unknown code: the first); -1 for kNone.
int GroupLinkButton(const SpeakerGroups& g, CarGroup group);
// The group a link button 6800..6811 belongs to.
CarGroup GroupOfLinkButton(int nButton);
inline constexpr std::array<CarGroup, 6> kCarGroups = {CarGroup::kCentre,     CarGroup::kFrontLeft,
                                                       CarGroup::kFrontRight, CarGroup::kRearLeft,
                                                       CarGroup::kRearRight,  CarGroup::kSubs};

// The outputs a linked step of nOutput's delay also moves: the other outputs of its role's group
// while that group is linked, else none.
std::vector<int> LinkedStepPartners(const SpeakerGroups& g, int nRole, int nOutput);
// One linked step of a delay d (0..354) in a unit (1 ms, 2 cm, 3 inch) by nDir (+1, -1):
// one delay step in ms, the next whole cm or inch otherwise; clamped to 0..354.
int StepDelayInUnit(int d, int nDir, int nUnit);

// Which output owns each delay field when outputs 1..8 carry these roles: a later output takes a
// shared field over. -1 for a field no output uses.
std::array<int, kDelayFields> DelayFieldOwners(const std::array<int, kCarOutputs>& roles);

// The two centre buttons: each stands at its together place while the other is shown, else at
// its alone place.
enum class CentrePlace { kAlone, kTogether };
CentrePlace CentreTweeterPlace(bool bWooferShown);
CentrePlace CentreWooferPlace(bool bTweeterShown);

}  // namespace lumora::panels
