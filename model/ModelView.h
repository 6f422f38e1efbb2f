// What the parameter model needs of the view: somewhere to post WM_PRESET_NAME from the change
// walk. The view implements it on the GUI thread; tests implement it to count the notices.
#pragma once

#include <atomic>
#include <cstdint>

// An edit turned the current preset into a custom one: show the name (wParam 0, lParam 0).
inline constexpr unsigned WM_PRESET_NAME = 0x0400 + 162;

class ModelView {
 public:
  virtual ~ModelView() = default;
  // Must not block: the change walk calls it on the I/O worker while it holds g_csSend.
  virtual void PostModelMessage(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

// Installed by the view (GUI thread); null posts nothing. Reset with the other globals.
extern std::atomic<ModelView*> g_pModelView;
// A WM_PRESET_NAME is posted and not yet handled: the walk posts no second one until the view's
// handler calls PresetNameNoticeHandled. Reset with the other globals.
extern std::atomic<bool> g_bPresetNamePending;

// Posts WM_PRESET_NAME unless one is still pending or no view is installed.
void PostPresetNameNotice();
// The view's handler of WM_PRESET_NAME calls this first, so a later edit may post again.
void PresetNameNoticeHandled();
