// Private messages with which the link tells the view what happened. The view posts them to
// itself as events of type QEvent::User + the number below; wParam and lParam as listed.
// WM_PRESET_NAME (+162) is posted by the model's change walk and is declared with it.
#pragma once

namespace lumora::link {
inline constexpr unsigned kWmUser = 0x0400;
}  // namespace lumora::link

// Last output block of a read into the current image (wParam = preset).
inline constexpr unsigned WM_DEVICE_READ_DONE = lumora::link::kWmUser + 110;
// Last output block of stored preset 6 (wParam 6).
inline constexpr unsigned WM_PRESETS_READ_DONE = lumora::link::kWmUser + 111;
// System items 6, 8 and 64 arrived.
inline constexpr unsigned WM_DEVICE_SYSTEM_UPDATE = lumora::link::kWmUser + 112;
// Status reply (lParam = byte count).
inline constexpr unsigned WM_DEVICE_STATUS = lumora::link::kWmUser + 113;
// End of a bulk write (lParam 1) or read (lParam 0).
inline constexpr unsigned WM_TRANSFER_DONE = lumora::link::kWmUser + 150;
// End of the firmware transfer (lParam 0x39).
inline constexpr unsigned WM_FIRMWARE_DONE = lumora::link::kWmUser + 151;
inline constexpr unsigned WM_LINK_LOST = lumora::link::kWmUser + 154;
inline constexpr unsigned WM_STARTUP_CONNECT = lumora::link::kWmUser + 156;
inline constexpr unsigned WM_NETWORK_UP = lumora::link::kWmUser + 157;
inline constexpr unsigned WM_FIRMWARE_RECONNECT_FAILED = lumora::link::kWmUser + 158;
inline constexpr unsigned WM_FIRMWARE_OUTDATED = lumora::link::kWmUser + 160;
inline constexpr unsigned WM_DEVICE_VERSION = lumora::link::kWmUser + 161;
// System item 65 (WiFi module reset) answered: lParam 1 acknowledged, 0 rejected or lost.
inline constexpr unsigned WM_NETWORK_SETTINGS_DONE = lumora::link::kWmUser + 300;
inline constexpr unsigned WM_DEVICE_REACHABLE = lumora::link::kWmUser + 500;
