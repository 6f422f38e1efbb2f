#pragma once
// The main view's private messages, which its pages and dialogs post to it through their page
// host. They live below the pages so that a page can name them without seeing the view.

// The output page's level-page button: show the level and delay page (even when it shows).
inline constexpr unsigned WM_SHOW_LEVEL_PAGE = 0x0400 + 301;
// A preset file was loaded: refresh the lock state.
inline constexpr unsigned WM_LOCK_STATE_CHANGED = 0x0400 + 501;
// A page's numeric field had to clamp a value it was loaded with: the data-error prompt.
inline constexpr unsigned WM_DATA_ERROR = 0x0400 + 1102;
// An input page began an input or variant change: system flag, input before the change. The
// view tells the pages (ModelEvent::kSourceChanged) and its input-type list follows.
inline constexpr unsigned WM_SOURCE_CHANGED = 0x0400 + 601;
