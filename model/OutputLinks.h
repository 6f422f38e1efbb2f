// Output link groups, the table of output objects and the per-output curve visibility flags.
#pragma once

class CKTV_OutData;
namespace lumora {
class ModelEvents;
}

// Link-group number of each output; outputs with equal numbers are linked. Written by the GUI
// thread under g_csSend (the parameter set's reset, the view's link pairing); read by the GUI
// thread, and by the I/O worker only under g_csSend, when its frame builders set the link flag
// of an output's items.
extern int g_nLinkGroup[8];
// The eight output objects, filled by the parameter set (GUI thread).
extern CKTV_OutData* g_pOutData[8];
// Per-output curve shown on the response graph (GUI thread).
extern bool g_bShowCurve[8];
// The output page's high-pass / low-pass slope list of each output stands on OFF: the response
// graph then leaves that crossover handle where it is (written by the output page, GUI thread).
extern bool g_bHpOffShown[8];
extern bool g_bLpOffShown[8];

// True when another output 0..7 has the same link-group number; false for an index outside 0..7.
bool IsOutputLinked(int nOutput);
// True when outputs a and b (0..7) have the same link-group number, an output with itself
// included; false for an index outside 0..7. Pages ask this, not the table.
bool InSameLinkGroup(int a, int b);

// The output map's lock (g_bOutMapLocked) and the left/right link switch (g_bLinkOn), as pages
// read and set them. GUI thread: the worker reads neither.
bool OutputMapLocked();
// Sets the lock and announces it (kMapLock, nValue the lock) even when it stood so already: the
// output page applies it to its strips and car positions again, the level page reloads.
void SetOutputMapLocked(bool bLocked, lumora::ModelEvents& events);
// Pages that show the switch read it whenever they are shown.
bool LeftRightLinkOn();
void SetLeftRightLinkOn(bool bOn);
