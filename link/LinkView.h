// What the link needs of the view: somewhere to post its messages (LinkMessages.h). The view
// implements it on the GUI thread; tests implement it to see what the link reported.
#pragma once

#include <cstdint>

class LinkView {
 public:
  virtual ~LinkView() = default;
  // Must not block: it is called from the I/O worker while it holds g_csSend.
  virtual void PostLinkMessage(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // The transmission window's progress bar reached nPos; the same rule: post, never block.
  virtual void SetTransferProgress(int nPos) { (void)nPos; }
};
