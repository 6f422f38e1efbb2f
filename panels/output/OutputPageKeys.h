#pragma once
// The pictures of the output page's keys in each language, in one table: the language switch
// gives every key its set, and the tests walk the same rows to see that each id is drawn.
#include <array>
#include <span>

class COutputDlg;

namespace lumora::panels {

// One key: its control id, whether it is an XP key (checked set first) or a bit key (normal set
// first), and its six picture ids in the order the key takes them, Chinese and English. A zero in
// the second three gives the first three.
struct OutputKeyLooks {
  int nId;
  bool bXp;
  std::array<int, 6> cn;
  std::array<int, 6> en;
};
std::span<const OutputKeyLooks> OutputPageKeyLooks();

// The input-source plate's picture for an input (0..6) and language.
int InputSourcePicture(int nInput, bool bChinese);

// Gives every key of the table its pictures for the language, the unit keys their captions and
// the input-source plate its picture.
void ApplyOutputKeyLooks(const COutputDlg& page, bool bChinese);
// The plate shows the active input.
void ShowInputSourcePicture(const COutputDlg& page, bool bChinese);

}  // namespace lumora::panels
