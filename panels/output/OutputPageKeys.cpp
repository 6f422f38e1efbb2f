/*
 * Keeps one table of picture ids for the output page's keys, with a Chinese and an English set for
 * each control id, and applies that table when the language changes. ApplyOutputKeyLooks walks the
 * table, looks each id up on the page and passes the six ids to the XP or bit button setter. It
 * then captions the three delay-unit keys and refreshes the input-source plate through
 * ShowInputSourcePicture. OutputPageKeyLooks exposes the same rows read-only.
 */
#include "panels/output/OutputPageKeys.h"

#include <algorithm>

#include "controls/BitButton.h"
#include "controls/Skin.h"
#include "controls/SkinFont.h"
#include "controls/XPButton.h"
#include "model/Globals.h"
#include "panels/output/OutputDlg.h"

namespace lumora::panels {
namespace {

// The three unit rows share one picture set. Their captions come from kUnitEn and kUnitCn by
// offset from 2683, so these ids and the caption order must stay aligned.
constexpr OutputKeyLooks kKeys[] = {
    // Map lock, L/R link, map reset, load and save.
    {4700, false, {4394, 4392, 4390, 4411, 4393, 4393}, {600, 599, 599, 4412, 607, 607}},
    {4701, false, {4399, 4397, 4397, 4413, 4398, 4398}, {604, 603, 603, 4414, 608, 608}},
    {4702, false, {4403, 4402, 4402, 0, 0, 0}, {4407, 4406, 4406, 0, 0, 0}},
    {4703, false, {4930, 4931, 4932, 0, 0, 0}, {4940, 4941, 4942, 0, 0, 0}},
    {4704, false, {4933, 4934, 4935, 0, 0, 0}, {4943, 4944, 4945, 0, 0, 0}},
    // The level and delay page.
    {5689, false, {694, 695, 696, 0, 0, 0}, {691, 692, 693, 0, 0, 0}},
    // All-band bypass, PEQ/GEQ and EQ reset (checked set first).
    {1976, true, {7002, 7001, 7001, 7000, 7005, 7005}, {8822, 8823, 8823, 8820, 8821, 8821}},
    {5686, true, {746, 745, 745, 744, 747, 747}, {742, 741, 741, 740, 742, 743}},
    {5687, true, {7004, 7003, 7003, 7004, 7003, 7003}, {359, 360, 360, 359, 360, 360}},
    // Phase of the current output, master on/mute and the subwoofer toggle.
    {4001, false, {4360, 4361, 4362, 4363, 4364, 4365}, {4350, 4351, 4352, 4353, 4354, 4355}},
    {2574, false, {529, 530, 531, 526, 527, 528}, {529, 530, 531, 526, 527, 528}},
    {2836, false, {786, 787, 799, 799, 798, 786}, {809, 808, 811, 811, 810, 809}},
    // Delay units ms, cm, inch: one picture for the three, the key writes its unit.
    {2683, false, {4341, 4340, 4342, 4342, 4342, 4342}, {4341, 4340, 4342, 4342, 4342, 4342}},
    {2684, false, {4341, 4340, 4342, 4342, 4342, 4342}, {4341, 4340, 4342, 4342, 4342, 4342}},
    {2685, false, {4341, 4340, 4342, 4342, 4342, 4342}, {4341, 4340, 4342, 4342, 4342, 4342}},
};

constexpr const char* kUnitEn[3] = {"ms", "cm", "inch"};
constexpr const char* kUnitCn[3] = {"毫秒", "厘米", "英寸"};

}  // namespace

std::span<const OutputKeyLooks> OutputPageKeyLooks() { return kKeys; }

int InputSourcePicture(int nInput, bool bChinese) {
  // The clamp keeps any input in 0..6. In English, input 9 gives 452 + 6 = 458 and input -1 gives
  // 452.
  return (bChinese ? 459 : 452) + std::clamp(nInput, 0, 6);
}

void ApplyOutputKeyLooks(const COutputDlg& page, bool bChinese) {
  for (const OutputKeyLooks& k : kKeys) {
    const auto& ids = bChinese ? k.cn : k.en;
    QWidget* w = page.Control(k.nId);
    // The XP setter is used only when the row says so and the widget is an XP key. Otherwise the
    // row goes to a bit key, and a control that is neither is skipped.
    if (auto* xp = qobject_cast<CXPButton*>(w); xp && k.bXp) {
      xp->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
    } else if (auto* bit = qobject_cast<CBitButton*>(w)) {
      bit->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
    }
  }
  // This is static, so the font lives for the whole program and the pointers passed to SetFonts
  // stay valid after the call returns.
  static const QFont fontUnit = SkinFont("Arial", 11);
  const QColor text = CSkin::Rgb(skincolor::kText);
  for (int u = 0; u < 3; ++u) {
    auto* b = qobject_cast<CBitButton*>(page.Control(2683 + u));
    if (!b) continue;
    b->SetTextColors(text, text, text, text, text, text);
    b->SetFonts(&fontUnit, &fontUnit, &fontUnit, nullptr, nullptr, nullptr);
    b->setText(QString::fromUtf8(bChinese ? kUnitCn[u] : kUnitEn[u]));
  }
  ShowInputSourcePicture(page, bChinese);
}

void ShowInputSourcePicture(const COutputDlg& page, bool bChinese) {
  auto* b = qobject_cast<CBitButton*>(page.Control(5688));
  if (!b) return;
  const int nId = InputSourcePicture(page.View().CurrentInput(), bChinese);
  // The plate is always disabled, so its picture has to be set as the disabled look.
  b->SetDisabledBitmaps(nId, nId);
  b->setEnabled(false);
}

}  // namespace lumora::panels
