/*
 * Defines the output link table, the output table and the curve flags, and answers link questions
 * by comparing group numbers, giving false for indexes outside 0..7. The map-lock and left/right
 * accessors wrap g_bOutMapLocked and g_bLinkOn.
 */
#include "model/OutputLinks.h"

#include "model/Globals.h"
#include "model/ModelEvents.h"

int g_nLinkGroup[8];
CKTV_OutData* g_pOutData[8];
bool g_bShowCurve[8];
bool g_bHpOffShown[8];
bool g_bLpOffShown[8];

bool InSameLinkGroup(int a, int b) {
  if (a < 0 || a >= 8 || b < 0 || b >= 8) return false;
  return g_nLinkGroup[a] == g_nLinkGroup[b];
}

bool OutputMapLocked() { return g_bOutMapLocked; }

void SetOutputMapLocked(bool bLocked, lumora::ModelEvents& events) {
  g_bOutMapLocked = bLocked;
  events.Dispatch({lumora::ModelEvent::kMapLock, -1, bLocked ? 1 : 0});
}

bool LeftRightLinkOn() { return g_bLinkOn; }

void SetLeftRightLinkOn(bool bOn) { g_bLinkOn = bOn; }

bool IsOutputLinked(int nOutput) {
  if (nOutput < 0 || nOutput >= 8) return false;
  // Skipping k == nOutput keeps an output from counting as its own link.
  for (int k = 0; k < 8; ++k)
    if (k != nOutput && g_nLinkGroup[k] == g_nLinkGroup[nOutput]) return true;
  return false;
}
