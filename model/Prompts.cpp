/*
 * Sends a refusal message to the installed sink, in the language of the user interface.
 */
#include "model/Prompts.h"

#include "model/Globals.h"

ModelPrompts* g_pModelPrompts = nullptr;

void ShowModelMessage(const char* textCn, const char* textEn) {
  if (g_pModelPrompts) g_pModelPrompts->ShowMessage(g_bChineseUi ? textCn : textEn);
}
