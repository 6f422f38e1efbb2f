#pragma once
// The main view's private messages, which its pages and dialogs post to it through their page
// host. They live below the pages so that a page can name them without seeing the view.

// The output page's level-page button: show the level and delay page (even when it shows).
inline constexpr unsigned WM_SHOW_LEVEL_PAGE = 0x0400 + 301;
// A page's numeric field had to clamp a value it was loaded with: the data-error prompt.
inline constexpr unsigned WM_DATA_ERROR = 0x0400 + 1102;
