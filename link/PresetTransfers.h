#pragma once
// The whole-preset transfers of the preset commands: what they queue, in which order, with which
// progress marks. The link controller owns one beside its command queue, tests the link and runs
// the transmission display around them; these routines only build and queue, under the send
// lock. (Reading one preset is the controller's own ReadPresetFromDevice.)
#include <functional>
#include <memory>

class CKTVCommand;
class CKTV_Data;
class CSendData;

class CPresetTransfers {
 public:
  // muteForTransfer(bRestore) queues system item 5 with the output muted (false) or restored
  // (true); it is the parameter senders' and is called with the send lock held.
  CPresetTransfers(CKTVCommand& command, std::function<void(bool)> muteForTransfer);

  // The current preset as preset nPreset (0..6). From the model: the image is first filled from
  // the parameter set and the preset is also selected; otherwise the output is muted around it.
  void SendAllToDevice(int nPreset, bool bFromModel, CKTV_Data* pData);
  // The current preset and the six stored presets; the caller holds the send lock.
  void SendAllPresets();
  // Reads the six stored presets into their slots: 84 requests.
  void QueueStoredPresetReads();

  // Progress steps queued by the last transfer, and the range its progress display shows.
  int m_nProgressCount = 0;
  int m_nProgressRange = 0;

 private:
  // Marks a frame as the next progress step and queues it; bAdvance false keeps the count.
  void QueueStep(std::unique_ptr<CSendData> pFrame, bool bAdvance = true);
  void Queue(std::unique_ptr<CSendData> pFrame);

  CKTVCommand& m_command;
  std::function<void(bool)> m_muteForTransfer;
};
