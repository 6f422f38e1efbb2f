/*
 * Posts at most one WM_PRESET_NAME at a time to the installed view, gated by an atomic pending
 * flag.
 */
#include "model/ModelView.h"

std::atomic<ModelView*> g_pModelView{nullptr};
std::atomic<bool> g_bPresetNamePending{false};

void PostPresetNameNotice() {
  ModelView* pView = g_pModelView;
  if (!pView || g_bPresetNamePending.exchange(true)) return;
  pView->PostModelMessage(WM_PRESET_NAME, 0, 0);
}

void PresetNameNoticeHandled() { g_bPresetNamePending = false; }
