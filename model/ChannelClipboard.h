// The output page's copy state: which output is the copy source and which outputs are marked.
#pragma once

struct ChannelClipboard {
  int nSource;  // source output 0..7, -1 for none
  bool bMarked[8];

  // Source -1, all marks cleared.
  void Reset();
  // Output nOutput (0..7) becomes the source and is marked; the old source's mark goes.
  void SetSource(int nOutput);
};

// GUI thread.
extern ChannelClipboard g_ChannelCopy;
