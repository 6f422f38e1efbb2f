/*
 * The global copy state of the output page; a reset clears it, and setting a source keeps exactly
 * that source marked.
 */
#include "model/ChannelClipboard.h"

#include <algorithm>
#include <iterator>

ChannelClipboard g_ChannelCopy;

void ChannelClipboard::Reset() {
  nSource = -1;
  std::fill(std::begin(bMarked), std::end(bMarked), false);
}

void ChannelClipboard::SetSource(int nOutput) {
  // Outputs outside 0..7 are ignored, and a source of -1 has no mark to clear.
  if (nOutput < 0 || nOutput >= 8) return;
  if (nSource >= 0 && nSource < 8) bMarked[nSource] = false;
  nSource = nOutput;
  bMarked[nOutput] = true;
}
