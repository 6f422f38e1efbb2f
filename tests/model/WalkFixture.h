// Shared by the parameter-set tests: expected frames written from the wire layout, and a view
// that counts the notices the change walk posts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/ModelView.h"
#include "model/Prompts.h"
#include "model/frames/SendData.h"

namespace lumora::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes FrameBytes(const std::unique_ptr<CSendData>& p) {
  if (!p) return {};
  return Bytes(p->GetData(), p->GetData() + p->GetSize());
}

//   7D 7D 7D EE | kind | id 1 | preset | type | channel | item | link | 0 | N lo | N hi |
//   payload | XOR of kind..payload | AA
inline Bytes WireFrame(std::uint8_t kind, std::uint8_t preset, std::uint8_t type,
                       std::uint8_t channel, std::uint8_t item, std::uint8_t link,
                       const Bytes& payload) {
  const std::size_t n = payload.size();
  Bytes f(n + 16, 0);
  const std::uint8_t header[14] = {0x7D,
                                   0x7D,
                                   0x7D,
                                   0xEE,
                                   kind,
                                   0x01,
                                   preset,
                                   type,
                                   channel,
                                   item,
                                   link,
                                   0x00,
                                   static_cast<std::uint8_t>(n),
                                   static_cast<std::uint8_t>(n >> 8)};
  std::copy(header, header + 14, f.begin());
  std::copy(payload.begin(), payload.end(), f.begin() + 14);
  std::uint8_t x = 0;
  for (std::size_t i = 4; i < n + 14; ++i) x ^= f[i];
  f[n + 14] = x;
  f[n + 15] = 0xAA;
  return f;
}

// A one-item data frame of the current preset.
inline Bytes ItemFrame(std::uint8_t type, std::uint8_t channel, std::uint8_t item,
                       std::uint8_t link, const Bytes& payload) {
  return WireFrame(0xA1, 0, type, channel, item, link, payload);
}

// The status request: a system request for item 3 with eight zeros.
inline Bytes StatusFrame() { return WireFrame(0xA2, 0, 9, 3, 0, 0, Bytes(8, 0)); }

// The current preset's name as system item 0: 15 name bytes and a terminator.
inline Bytes PresetNameFrame(const std::string& name) {
  Bytes payload(16, 0);
  std::copy(name.begin(), name.end(), payload.begin());
  return WireFrame(0xA1, 0, 9, 0, 0, 0, payload);
}

class CountingView : public ModelView {
 public:
  void PostModelMessage(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam) override {
    if (nMessage == WM_PRESET_NAME && wParam == 0 && lParam == 0)
      ++nPresetName;
    else
      ++nOther;
  }
  int nPresetName = 0;
  int nOther = 0;
};

class CountingPrompts : public ModelPrompts {
 public:
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

}  // namespace lumora::test
