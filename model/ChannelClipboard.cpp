#include "model/ChannelClipboard.h"

#include <algorithm>
#include <iterator>

ChannelClipboard g_ChannelCopy;

void ChannelClipboard::Reset() {
  nSource = -1;
  std::fill(std::begin(bMarked), std::end(bMarked), false);
}
