#include "model/OutputLinks.h"

int g_nLinkGroup[8];
CKTV_OutData* g_pOutData[8];
bool g_bShowCurve[8];
bool g_bHpOffShown[8];
bool g_bLpOffShown[8];

bool IsOutputLinked(int nOutput) {
  if (nOutput < 0 || nOutput >= 8) return false;
  for (int k = 0; k < 8; ++k)
    if (k != nOutput && g_nLinkGroup[k] == g_nLinkGroup[nOutput]) return true;
  return false;
}
