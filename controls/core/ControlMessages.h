#pragma once
// Private notices of the skinned widgets. The widgets deliver them as Qt signals carrying the
// control id; the values are kept so that pages and logs speak of the same message by one name.

namespace ctrlmsg {
inline constexpr unsigned kUserBase = 0x0400;  // the first private message value
}  // namespace ctrlmsg

// Sent by a skinned widget to its parent while its mouse-move notice is on:
// key flags (-1 from an open drop list), control id.
inline constexpr unsigned WM_CTRL_MOUSEMOVE = ctrlmsg::kUserBase + 602;
// Pop-up list to its button (sent); drop-list button to its parent (posted): notify id, index.
inline constexpr unsigned WM_DROPLIST_SELECT = ctrlmsg::kUserBase + 802;
// Switch button to its parent, posted every 80 ms while held: control id, repeat count.
inline constexpr unsigned WM_XPBTN_REPEAT = ctrlmsg::kUserBase + 301;
// Skin button to its parent, posted every 200 ms while held: control id, repeat value.
inline constexpr unsigned WM_SKINBTN_REPEAT = ctrlmsg::kUserBase + 300;
// Radio-kind skin button to the other buttons of its group, posted.
inline constexpr unsigned WM_SKINBTN_UNCHECK = ctrlmsg::kUserBase + 16;
// Slider to its parent, posted: control id, raw position.
inline constexpr unsigned WM_SLIDER_MOVING = ctrlmsg::kUserBase + 9425;
inline constexpr unsigned WM_SLIDER_MOVED = ctrlmsg::kUserBase + 9426;
inline constexpr unsigned WM_SLIDER_SETFOCUS = ctrlmsg::kUserBase + 201;
// Numeric field to its parent, posted: control id, key code.
inline constexpr unsigned WM_CTRL_NAVKEY = ctrlmsg::kUserBase + 700;
// Numeric spin to its parent: posted step (spin id, delta); sent clamp notice.
inline constexpr unsigned WM_NUMSPIN_STEP = ctrlmsg::kUserBase + 1100;
inline constexpr unsigned WM_NUMSPIN_CLAMPED = ctrlmsg::kUserBase + 1101;

// Key-state flags carried by WM_CTRL_MOUSEMOVE.
inline constexpr int MK_LBUTTON = 0x0001;
inline constexpr int MK_RBUTTON = 0x0002;
inline constexpr int MK_SHIFT = 0x0004;
inline constexpr int MK_CONTROL = 0x0008;
inline constexpr int MK_MBUTTON = 0x0010;
