// The three channel arrays of the parameter set, each created in channel order by its
// initialisation at construction: one microphone input, six music inputs, eight outputs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/MicInData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "platform/Archive.h"

template <typename T>
class ChannelRoute {
 public:
  T* GetAt(int i) const { return m_channels[static_cast<std::size_t>(i)].get(); }
  T* operator[](int i) const { return GetAt(i); }
  int GetSize() const { return static_cast<int>(m_channels.size()); }
  // Element i from its block of an image.
  void LoadFromDeviceImage(const std::uint8_t* pBlock, int i) {
    GetAt(i)->LoadFromDeviceImage(pBlock);
  }
  void SetAllDirty(bool b) {
    for (auto& c : m_channels) c->SetAllDirty(b);
  }
  // Each element in order, no count.
  bool Serialize(lumora::platform::Archive& ar) {
    for (auto& c : m_channels)
      if (!c->Serialize(ar)) return false;
    return true;
  }

 protected:
  T& Append() { return *m_channels.emplace_back(std::make_unique<T>()); }
  std::vector<std::unique_ptr<T>> m_channels;
};

class CKTV_MicRoute : public ChannelRoute<CMIC_InData> {
 public:
  CKTV_MicRoute() { Init(); }
  void Init();
};

class CKTV_MusicRoute : public ChannelRoute<CMusic_InData> {
 public:
  CKTV_MusicRoute() { Init(); }
  void Init();
};

class CKTV_OutRoute : public ChannelRoute<CKTV_OutData> {
 public:
  CKTV_OutRoute() { Init(); }
  ~CKTV_OutRoute() { DeleteAll(); }
  void Init();
  void DeleteAll() { m_channels.clear(); }
};
