#pragma once
// The factory state of a processor, made from this program's own defaults, for the programs
// that stand in for one or write its presets to a file (the simulator, the preset tool).

namespace lumora::model {

// After InitData: the current preset takes the factory values, and stored presets 1..6 the same
// under their blank names. The effect block, the microphone and the music inputs are what the
// parameter set holds as the program builds it; the outputs come from the factory tables of the
// current EQ mode, as loading the factory defaults gives them. It builds a parameter set of its
// own and rewrites the program-wide image, so the program itself never calls it.
void LoadFactoryPresets();

}  // namespace lumora::model
