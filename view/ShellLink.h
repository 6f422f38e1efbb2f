#pragma once
// What the shell asks of the device link: the start-up connection, the link commands, the stop
// sequence, the preset transfers, and where the device senders are (link/DeviceSenders.h: the
// link controller's, which the view hands to the pages as they are). CViewLink implements it over
// the link controller; without a device the view runs with CNoLink, which never connects. Tests
// implement it to see what the shell asked and in which order.
#include <cstdint>
#include <functional>
#include <optional>

#include "link/DeviceSenders.h"

class CKTV_Data;
class CLumoraView;
class UpgradeHost;

class ShellLink {
 public:
  virtual ~ShellLink() = default;
  // The device senders of the link, for the view and its pages.
  virtual lumora::DeviceSenders& Senders() = 0;
  // The view that owns the link, given once it exists.
  virtual void AttachView(CLumoraView* pView) { (void)pView; }
  // The start-up connection: find and open a device, handshake and read everything.
  virtual void StartupConnect() = 0;
  // Connect button and link menus (1413, 732, 733, 6600..6700).
  virtual void OnLinkCommand(int nId) = 0;
  // Stop steps, in the order the exit runs them.
  virtual void StopTransferThread(bool bRestart) = 0;
  virtual void ReleaseUsbDevicePath() = 0;
  virtual void StopPing(bool bRestart) = 0;
  virtual bool IsLinked() const = 0;
  // The connection's read-all has asked for system item 8.
  virtual bool IsReadAllDone() const = 0;
  // The one-second guard after an input-source switch (started by BeginSourceSwitch).
  virtual bool IsSourceSwitching() const = 0;
  // FALSE saves and clears the master-on byte, TRUE puts it back; both queue system item 5.
  virtual void MuteForTransfer(bool bRestore) = 0;
  // Copies one output's EQ onto another (model/EqEdits) and queues the target's block.
  virtual void CopyOutputEq(int nFrom, int nTo) = 0;
  // Copies the EQ across every valid output pair (direction 0: first onto second) with the
  // master muted and sets the link groups, all under one hold of the send lock so the worker
  // never sends half of a linked change. False when no pair is valid.
  bool LinkOutputPairs(int nDirection);
  // What a loaded set of all presets leaves for the view to follow once the lock is free.
  struct AllPresetsLoaded {
    int nInputType = 0;
    bool bMapUnlocked = false;
    bool bTenBands = false;
  };
  // Runs the file load and, when it succeeds, gives the parameter set the current preset, takes
  // the roles and the lock's password and queues the whole set, all in one hold of the send lock:
  // the worker never sends a half-loaded or half-queued set. Nothing when the load failed.
  std::optional<AllPresetsLoaded> LoadAllPresets(CKTV_Data* pData,
                                                 const std::function<bool()>& load);
  // Roles and groups from system_spk_type after a file load (the map lock kept when asked), on
  // the parameter set whatever the link: a tool without a device shows the file's roles as the
  // program does. True when it unlocked the speaker map: the caller tells the pages once the
  // send lock is free.
  static bool RecalcSpeakerRoles(CKTV_Data* pData, bool bKeepLock);
  // Sends the whole current preset as the given preset, selecting it when asked.
  virtual void SendAllToDevice(int nPreset, bool bSelect) = 0;

  // Bulk preset transfers of the preset commands. They queue under the send lock; without a link
  // they queue nothing. Until the link controller provides them they do nothing.
  // The current preset and the six stored presets; the caller holds the send lock.
  virtual void SendAllPresets() {}
  // Recalls stored preset 1..6 (0: reads the current preset) into the current image.
  virtual void ReadPresetFromDevice(int /*nPreset*/) {}
  // Queues the reads of all six stored presets; their end posts WM_PRESETS_READ_DONE.
  virtual void QueueStoredPresetReads() {}
  // Empties the name of the slot the device plays and selects no preset.
  virtual void DeleteCurrentPreset(int /*nPreset*/) {}
  // The connection-failure message of the link type in use.
  virtual void ShowConnectFailed() {}
  // The next network connection goes to g_strDeviceIp and g_nDevicePort (after an Apply).
  virtual void SetNetworkTarget() {}

  // What the firmware update window drives; null when this link cannot update firmware.
  virtual UpgradeHost* FirmwareHost() { return nullptr; }
};

// No device link (benchmarks, tools): never linked, sends nothing and changes nothing. The
// program's offline senders are the link controller's while no link is up (CViewLink).
class CNoLink : public ShellLink {
 public:
  lumora::DeviceSenders& Senders() override { return m_senders; }
  void StartupConnect() override {}
  void OnLinkCommand(int) override {}
  void StopTransferThread(bool) override {}
  void ReleaseUsbDevicePath() override {}
  void StopPing(bool) override {}
  bool IsLinked() const override { return false; }
  bool IsReadAllDone() const override { return false; }
  bool IsSourceSwitching() const override { return false; }
  void MuteForTransfer(bool) override {}
  void CopyOutputEq(int, int) override {}
  void SendAllToDevice(int, bool) override {}

 private:
  class NoSenders : public lumora::DeviceSenders {
   public:
    void SendCommand(int, int) override {}
    void SetMasterDirty(bool) override {}
    void SetSourceSetDirty(bool) override {}
    void BeginSourceSwitch() override {}
    void SendOutputChannel(int) override {}
    void SendInputChannel(int) override {}
    void SendSpeakerRoles(int, int) override {}
    void SetOutputMixDefaults(int, int) override {}
    void PasteOutputEq(int, int) override {}
    void ResetOutputEq(int) override {}
    void ResetLinkedOutputEq(int) override {}
    void ResetInputEq(int) override {}
    void RefreshInputPanel() override {}
  };
  NoSenders m_senders;
};
