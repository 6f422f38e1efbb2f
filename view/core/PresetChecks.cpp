/*
 * Bounds checks run on file values before they are taken; each returns false at the first value
 * outside its table.
 */
#include "view/core/PresetChecks.h"

#include "model/SpeakerRoles.h"

namespace lumora::view {
namespace {
constexpr int kCharacteristics = 3;
// Slope indexes 0..8 pass, so slope 9 or characteristic 3 fails.
constexpr int kSlopeIndexes = 9;
}  // namespace

bool RolesInTable(const std::uint8_t* pRoles, int nCount) {
  // A zero or negative nCount checks nothing and passes.
  for (int i = 0; i < nCount; ++i)
    if (pRoles[i] >= kRoleTexts) return false;
  return true;
}

bool XoverInTable(std::uint8_t nChar, std::uint8_t nSlope) {
  return nChar < kCharacteristics && nSlope < kSlopeIndexes;
}

bool OutputXoversInTable(const PresetImage& preset) {
  using X = lumora::model::XoverOffsets;
  // Both the high-pass and low-pass pair of every output must pass; one bad pair refuses the whole
  // preset.
  for (const OutBlock& out : preset.out) {
    const std::size_t x = OutBlock::kXover;
    if (!XoverInTable(out[x + X::kHpChar], out[x + X::kHpSlope]) ||
        !XoverInTable(out[x + X::kLpChar], out[x + X::kLpSlope]))
      return false;
  }
  return true;
}

}  // namespace lumora::view
