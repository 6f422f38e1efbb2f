// The first-in, first-out queue of frames waiting for the device; element 0 is the head, the
// frame in flight. It owns its frames: whatever leaves it or stays in it at the end is freed.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "model/frames/SendData.h"

class CSendDataQueue {
 public:
  void Append(std::unique_ptr<CSendData> pData) { m_Frames.push_back(std::move(pData)); }
  CSendData* Head() const { return m_Frames.empty() ? nullptr : m_Frames.front().get(); }
  // Frame n of the queue (0: the head); nullptr past its end.
  CSendData* At(std::size_t n) const { return n < m_Frames.size() ? m_Frames[n].get() : nullptr; }
  std::size_t Count() const { return m_Frames.size(); }
  // Frees the head; nothing on an empty queue.
  void PopHead() {
    if (!m_Frames.empty()) m_Frames.pop_front();
  }
  void Clear() { m_Frames.clear(); }

 private:
  std::deque<std::unique_ptr<CSendData>> m_Frames;
};
