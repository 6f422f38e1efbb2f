#pragma once
// Key-state flags that the skinned widgets' mouse-move notice carries (a Qt signal with the
// control id); pages and logs read them by these names.

inline constexpr int MK_LBUTTON = 0x0001;
inline constexpr int MK_RBUTTON = 0x0002;
inline constexpr int MK_SHIFT = 0x0004;
inline constexpr int MK_CONTROL = 0x0008;
inline constexpr int MK_MBUTTON = 0x0010;
