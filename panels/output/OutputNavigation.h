#pragma once
// Where Left, Right and Enter take the focus among the output page's numeric fields: the band
// columns, the crossover, the master or subwoofer level, the hidden car-picture delay fields and
// the strips' level and delay edits. Qt-free: the page asks which fields are shown.
#include <functional>

namespace lumora::panels {

// Ids of the strips' edits in these tables (the strips number their own controls alike).
inline constexpr int kNavStripLevel = 70000, kNavStripDelay = 70100;

struct NavContext {
  int nOutput = 0;            // the current output 0..7
  bool bSubToggleOn = false;  // the subwoofer level stands in the master's place
  int nFocusStrip = -1;       // the strip holding the focus when the move is made
  std::function<bool(int nId)> visible = [](int) { return true; };
  std::function<bool(int nStrip)> stripEnabled = [](int) { return true; };
};

struct NavMove {
  int nId = 0;     // the field to focus; 0: no move
  int nBand = -1;  // the band to highlight with it
  bool bClearBand = false;
};

// The last band index: 30 on outputs 1..6, 9 on outputs 7 and 8.
int LastNavBand(int nOutput);
NavMove NavLeft(int nFrom, const NavContext& ctx);
NavMove NavRight(int nFrom, const NavContext& ctx);
NavMove NavEnter(int nFrom, const NavContext& ctx);

}  // namespace lumora::panels
