// One complete device frame waiting in the send queue, with the bookkeeping that the transports
// and the reply parser keep about it. It owns its bytes; the size always equals the buffer's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CSendData {
 public:
  CSendData() = default;
  virtual ~CSendData() = default;
  CSendData(const CSendData&) = delete;
  CSendData& operator=(const CSendData&) = delete;

  // Takes the frame bytes; the size follows the buffer, so the two can never disagree. Starts the
  // send cursor again at the first byte.
  void SetBuffer(std::vector<std::uint8_t> data);
  const std::uint8_t* GetData() const { return m_pData.data(); }
  std::span<const std::uint8_t> Bytes() const { return m_pData; }
  int GetSize() const { return m_nSize; }

  void SetTries(int n) { m_nTries = n; }
  int GetTries() const { return m_nTries; }
  void SetProgressStep(bool b) { m_bProgressStep = b; }
  bool IsProgressStep() const { return m_bProgressStep; }
  void SetProgressPos(int n) { m_nProgressPos = n; }
  int GetProgressPos() const { return m_nProgressPos; }
  void SetLastOfRead(bool b) { m_bLastOfRead = b; }
  void SetLastOfWrite(bool b) { m_bLastOfWrite = b; }
  // The last-of-read/-write flag. While a link type is set (always during a transfer) the flag
  // alone; with no link the flag only once every byte of the frame has been written.
  bool IsLastReadDone() const;
  bool IsLastWriteDone() const;
  void SetCode(unsigned n) { m_nCode = n; }
  unsigned GetCode() const { return m_nCode; }
  void SetEndsTransfer(bool b) { m_bEndsTransfer = b; }
  bool GetEndsTransfer() const { return m_bEndsTransfer; }
  void SetNotify(bool b) { m_bNotify = b; }
  bool IsNotify() const { return m_bNotify; }
  void SetRejected(bool b) { m_bRejected = b; }
  bool IsRejected() const { return m_bRejected; }
  // Counts one more rejection by the device; returns the count so far.
  int CountReject() { return ++m_nRejects; }

  // Send cursor: how many frame bytes a writer has already taken.
  int GetSent() const { return m_nSent; }
  bool IsWritten() const { return m_nSent >= m_nSize; }
  // Copies the next bytes from the cursor into dest, as many as fit, and advances the cursor by
  // that many. Returns the count (0 once the frame is written).
  std::size_t TakeBytes(std::span<std::uint8_t> dest);
  // The frame will be written again from its first byte.
  void RewindCursor() { m_nSent = 0; }

 private:
  std::vector<std::uint8_t> m_pData;
  int m_nSize = 0;
  int m_nTries = 0;
  bool m_bProgressStep = false;
  int m_nProgressPos = 0;
  bool m_bLastOfRead = false;
  bool m_bLastOfWrite = false;
  int m_nSent = 0;  // 0 <= m_nSent <= m_nSize
  unsigned m_nCode = 0;
  bool m_bEndsTransfer = false;
  bool m_bNotify = false;
  bool m_bRejected = false;
  int m_nRejects = 0;
};
